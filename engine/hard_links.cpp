#include "engine/hard_links.h"

#include "base/handles.h"
#include "base/text.h"
#include "engine/folders.h"

namespace {

// Deletes path, read-only or not.
bool DeleteAnyFile(const wchar_t* path) {
    ClearReadOnly(path, GetFileAttributesW(path));
    return DeleteFileW(path) != 0;
}

// Copies source's bytes into a file that did not exist before (CREATE_NEW refuses any name
// already there, a planted link included).
bool CopyIntoNewFile(const wchar_t* source, const wchar_t* target) {
    FileHandle from(CreateFileW(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!from) return false;
    FileHandle to(CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!to) return false;
    char chunk[16384];
    DWORD got = 0;
    while (ReadFile(from.get(), chunk, sizeof chunk, &got, nullptr) && got) {
        DWORD written = 0;
        if (!WriteFile(to.get(), chunk, got, &written, nullptr) || written != got) {
            to.reset();
            DeleteFileW(target);
            return false;
        }
    }
    return true;
}

}  // namespace

DWORD CountFileNames(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    // The name itself, not what a link there leads to.
    FileHandle file(CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
    if (!file) return 0;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.get(), &information)) return 0;
    return information.nNumberOfLinks;
}

int SeparateHardLinkedFile(const wchar_t* path) {
    DWORD names = CountFileNames(path);
    if (names == 0) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    if (names == 1) return 1;
    // The fresh copy is made beside the file, under a name nobody had, then takes its place.
    wchar_t fresh[MAX_PATH];
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!FormatText(fresh, MAX_PATH, L"%ls.%d.new", path, attempt)) return 0;
        if (CopyIntoNewFile(path, fresh)) {
            if (DeleteAnyFile(path) && MoveFileExW(fresh, path, 0)) return 1;
            DeleteFileW(fresh);
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    return 0;
}

int RemoveHardLinkedFile(const wchar_t* path) {
    DWORD names = CountFileNames(path);
    if (names <= 1) return 1;
    return DeleteAnyFile(path);
}
