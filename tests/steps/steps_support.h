#pragma once
// What the install-step tests share: scratch folders, file contents, links planted where the
// installer must not follow them, registry values and shell links read back, and a product
// record standing in for the application's.
#include <windows.h>

#include <string>
#include <vector>

#include "engine/options.h"
#include "engine/product.h"
#include "tests/support/test_paths.h"

// A product record like the shipped one, made current for the steps.
const ProductInfo& TestProduct();
void UseTestProduct();

// A new empty folder below the temporary folder, no trailing "\".
std::wstring FreshFolder(const std::wstring& name);

bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
// Names in folder (not "." or ".."), sorted.
std::vector<std::wstring> ListFolder(const std::wstring& folder);

// Makes link a junction (or, where the platform has none, a symbolic link) to the folder target.
bool PlantFolderLink(const std::wstring& link, const std::wstring& target);
// Removes such a link (not what it points to).
void RemoveLink(const std::wstring& link);

struct RegValue {
    bool found = false;
    DWORD type = 0;
    std::string bytes;
};
RegValue ReadRegValue(HKEY root, const wchar_t* key, const wchar_t* name);
// REG_SZ bytes as the installer writes them: 2 x characters, no terminator.
std::string StringBytes(const std::wstring& text);
std::string DwordBytes(DWORD value);
void DeleteRegTree(HKEY root, const wchar_t* key);

struct ShellLinkInfo {
    bool loaded = false;
    std::wstring target;
    std::wstring workingFolder;
    std::wstring description;
    std::wstring arguments;
    int showCommand = 0;
    WORD hotkey = 0xFFFF;
};
ShellLinkInfo ReadShellLink(const std::wstring& linkPath);

// Expects a REG_SZ value holding exactly text: the installer hands each string over with
// 2 x characters bytes, without the terminator, and the registry stores it completed with its
// terminator (NT does that for a string whose count leaves the terminator out; Wine does the
// same). A null name is the key's default value.
void ExpectString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& text);
// Expects a shell link as the installer makes it: to target, working in target's folder,
// with description, no arguments, shown normally, no hotkey.
void ExpectLink(const std::wstring& path, const std::wstring& target, const std::wstring& description);

std::wstring SpecialFolder(int csidl);
// The shared data folder the steps use: "%ProgramData%\zephyn".
std::wstring SharedDataFolder();

InstallOptions MakeOptions(const std::wstring& installDir, int startMenu, int taskbar);

// Texts in the system's 8-bit code page, as the configuration files hold them.
std::string Narrow(const std::wstring& text);

// "info.ini" as the installer leaves the shipped template for product and installDir.
std::string ExpectedInfoFile(const ProductInfo& product, const std::wstring& installDir);
