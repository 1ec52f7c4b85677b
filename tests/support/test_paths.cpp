/*
 * Finds the running program's folder and the temporary folder, and makes scratch folders below the
 * temporary folder by deleting any earlier one and creating its folder chain anew.
 */
#include "tests/support/test_paths.h"

#include "engine/filesystem/folders.h"

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring TempPath() {
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    return path;
}

std::wstring ScratchFolder(const std::wstring& name) {
    std::wstring folder = TempPath() + name;
    DeleteFolderWithContents(folder.c_str());
    if (!CreateFolderChain((folder + L"\\").c_str()) || !IsExistingFolder(folder.c_str())) return std::wstring();
    return folder;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
