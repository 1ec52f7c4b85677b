// A DLL planted beside the installer (the folder it was downloaded to) or in the folder it is
// started from is never loaded: every DLL the installer uses comes from the system folder.
//
// Under Wine each of these names is a built-in that Wine prefers to any file of that name, so
// the programs started here are told, by Wine's per-program setting, to prefer a file found on
// the search path, which is how Windows treats a DLL that is not one of its known DLLs. The control
// shows that, so told, a program without protection does load every planted copy; the
// installer, started the same way, must load none of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "child_process.h"
#include "engine/filesystem/folders.h"

namespace {

// Non-known system DLLs: the installer imports GDI+, and the system's own DLLs load the
// others by bare name while windows are made, painted, themed and secured. Two are left out
// because under Wine, Wine's own DLLs find them on a search path no program can change, which
// Windows' DLLs do not do: "version" (Wine's user32 imports it, so it is found before the
// program's first line runs) and "propsys" (Wine's GDI+ decodes images through the imaging
// component, whose import of it Wine's loader looks up in the program's folder whatever the
// program's DLL directories say).
const wchar_t* const kPlantedNames[] = {
    L"gdiplus",  L"uxtheme",  L"dwmapi",   L"cryptbase", L"winmm",    L"userenv",
    L"msimg32",  L"wtsapi32", L"secur32",  L"dbghelp",  L"iphlpapi",  L"netapi32", L"dwrite",
    L"oleacc",   L"apphelp",  L"winhttp",  L"wininet",  L"urlmon",    L"crypt32",  L"wintrust",
    L"mpr",      L"bcrypt",   L"msctf",    L"sxs",       L"profapi",  L"textshaping",
    L"psapi",  // known only since Windows 7; the installer lists processes with it
};

// Wine's per-program setting that makes it look for the planted names as Windows does (a file
// found on the search path first, the built-in after). Windows ignores the key.
std::wstring WineSettingsKey(const wchar_t* program) {
    return std::wstring(L"Software\\Wine\\AppDefaults\\") + program + L"\\DllOverrides";
}

bool PreferFilesFor(const wchar_t* program) {
    RegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, WineSettingsKey(program).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        key.receive(), nullptr) != ERROR_SUCCESS)
        return false;
    const wchar_t kOrder[] = L"native,builtin";
    for (const wchar_t* name : kPlantedNames) {
        if (RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof(kOrder)) !=
            ERROR_SUCCESS)
            return false;
    }
    return true;
}

void ForgetSettingsFor(const wchar_t* program) {
    RegDeleteKeyW(HKEY_CURRENT_USER, WineSettingsKey(program).c_str());
}

class DllPlantingTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ScratchFolder(L"dll_planting");
        ASSERT_FALSE(root_.empty());
        appFolder_ = root_ + L"\\download";
        startFolder_ = root_ + L"\\start";
        ASSERT_TRUE(CreateDirectoryW(appFolder_.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(startFolder_.c_str(), nullptr));
        std::wstring planted = ProgramFolder() + L"planted.dll";
        for (const wchar_t* name : kPlantedNames) {
            for (const std::wstring& folder : {appFolder_, startFolder_}) {
                std::wstring target = folder + L"\\" + name + L".dll";
                ASSERT_TRUE(CopyFileW(planted.c_str(), target.c_str(), FALSE)) << "cannot plant " << target.size();
            }
        }
    }
    void TearDown() override {
        ForgetSettingsFor(L"plain_loader.exe");
        ForgetSettingsFor(L"ZephynSetup.exe");
        DeleteFolderWithContents(root_.c_str());
    }

    // Copies program from the build folder beside the planted DLLs and starts it from the
    // other planted folder.
    void Start(const wchar_t* program, const std::wstring& arguments, KernelHandle* process) {
        std::wstring copy = appFolder_ + L"\\" + program;
        ASSERT_TRUE(CopyFileW((ProgramFolder() + program).c_str(), copy.c_str(), FALSE));
        ASSERT_TRUE(PreferFilesFor(program));
        process->attach(StartProgram(copy, arguments, startFolder_));
        ASSERT_TRUE(*process);
    }

    std::vector<std::wstring> LoadedFrom(const std::wstring& folder) {
        std::vector<std::wstring> loaded;
        WIN32_FIND_DATAW entry;
        FindHandle find(FindFirstFileW((folder + L"\\*.loaded").c_str(), &entry));
        if (!find) return loaded;
        do loaded.push_back(entry.cFileName);
        while (FindNextFileW(find.get(), &entry));
        return loaded;
    }

    static std::string Narrow(const std::vector<std::wstring>& names) {
        std::string text;
        for (const std::wstring& name : names) text += std::string(name.begin(), name.end()) + " ";
        return text;
    }

    std::wstring root_, appFolder_, startFolder_;
};

TEST_F(DllPlantingTest, ControlAProgramWithoutProtectionLoadsThePlantedCopies) {
    std::wstring names;
    for (const wchar_t* name : kPlantedNames) names += std::wstring(name) + L".dll ";
    KernelHandle process;
    ASSERT_NO_FATAL_FAILURE(Start(L"plain_loader.exe", names, &process));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.get(), 60000));
    std::vector<std::wstring> loaded = LoadedFrom(appFolder_);
    EXPECT_EQ(loaded.size(), sizeof(kPlantedNames) / sizeof(kPlantedNames[0]))
        << "without protection these were loaded: " << Narrow(loaded);
}

TEST_F(DllPlantingTest, TheInstallerLoadsNoneOfThem) {
    KernelHandle process;
    ASSERT_NO_FATAL_FAILURE(Start(L"ZephynSetup.exe", L"", &process));
    // By the time its window is up and idle the installer has started GDI+, drawn its pages
    // and loaded what the window needs.
    HWND window = WaitForWindow(process.get());
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_NE(nullptr, window) << "the installer did not show its window; exit code " << exitCode;
    WaitForInputIdle(process.get(), 10000);
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 10000);

    EXPECT_TRUE(LoadedFrom(appFolder_).empty()) << "loaded from beside it: " << Narrow(LoadedFrom(appFolder_));
    EXPECT_TRUE(LoadedFrom(startFolder_).empty()) << "loaded from where it was started: "
                                                  << Narrow(LoadedFrom(startFolder_));
}

}  // namespace
