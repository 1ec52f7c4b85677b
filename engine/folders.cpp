#include "engine/folders.h"

#include <shlobj.h>

#include "base/handles.h"
#include "base/text.h"
#include "engine/deploy.h"

namespace {

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDotName(const wchar_t* name) { return name[0] == L'.'; }

// "X:\..." : a drive letter, a colon and a backslash, with or without more after it.
bool HasDriveForm(const wchar_t* path) {
    return path && path[0] && path[1] == L':' && path[2] == L'\\';
}

bool IsLinkAttributes(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A locked file is often only briefly so (a process that was just ended, a virus scanner).
const int kCopyAttempts = 3;
const DWORD kCopyRetryMs = 100;

bool CopyOneFile(const wchar_t* source, const wchar_t* target) {
    DWORD attributes = GetFileAttributesW(target);
    if (IsLinkAttributes(attributes)) return false;
    // The previous installation's read-only files are ours to replace.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesW(target, attributes & ~FILE_ATTRIBUTE_READONLY);
    for (int attempt = 1;; ++attempt) {
        if (CopyFileW(source, target, FALSE)) return true;
        DWORD error = GetLastError();
        bool locked = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        if (!locked || attempt == kCopyAttempts) return false;
        Sleep(kCopyRetryMs);
    }
}

// Removes a folder's contents without regard to names or attributes: the worker's own
// folders hold nothing the user put there.
bool DeleteEverythingBelow(const wchar_t* folder) {
    wchar_t pattern[MAX_PATH];
    if (!FormatText(pattern, MAX_PATH, L"%ls*", folder)) return false;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(pattern, &entry));
    if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
    bool ok = true;
    do {
        if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) continue;
        wchar_t path[MAX_PATH];
        if (!FormatText(path, MAX_PATH, L"%ls%ls", folder, entry.cFileName)) {
            ok = false;
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path, entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        bool isLink = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink) {
            wchar_t sub[MAX_PATH];
            if (!FormatText(sub, MAX_PATH, L"%ls\\", path) || !DeleteEverythingBelow(sub)) ok = false;
            if (!RemoveDirectoryW(path)) ok = false;
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A junction or link is removed itself; what it points to is not ours.
            if (!RemoveDirectoryW(path)) ok = false;
        } else if (!DeleteFileW(path)) {
            ok = false;
        }
    } while (FindNextFileW(find.get(), &entry));
    return ok;
}

unsigned long long SizeBelow(const wchar_t* folder, bool* ok) {
    wchar_t pattern[MAX_PATH];
    if (!FormatText(pattern, MAX_PATH, L"%ls*", folder)) {
        *ok = false;
        return 0;
    }
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileExW(pattern, FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
    if (!find) return 0;
    unsigned long long total = 0;
    do {
        if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
            wchar_t sub[MAX_PATH];
            if (!FormatText(sub, MAX_PATH, L"%ls%ls\\", folder, entry.cFileName)) {
                *ok = false;
                continue;
            }
            total += SizeBelow(sub, ok);
        } else {
            total += (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        }
    } while (FindNextFileW(find.get(), &entry));
    return total;
}

}  // namespace

int CreateFolderChain(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    wchar_t copy[MAX_PATH];
    size_t length = CopyText(copy, path);
    if (path[length] != L'\0') return 0;
    for (size_t i = 0; i < length; ++i) {
        if (copy[i] != L'\\' || i == 0) continue;
        copy[i] = L'\0';
        if (!PathExists(copy) && !CreateDirectoryW(copy, nullptr)) return 0;
        copy[i] = L'\\';
    }
    return 1;
}

int PrepareFolder(const wchar_t* path, int mode) {
    if (IsEmptyText(path)) return 0;
    wchar_t folder[MAX_PATH];
    if (!CopyWithTrailingSlash(path, folder)) return 0;
    if (mode == 1) {
        if (PathExists(folder)) DeleteFolderTree(folder);
        CreateDirectoryW(folder, nullptr);
        return 1;
    }
    if (PathExists(folder)) return 0;
    CreateDirectoryW(folder, nullptr);
    return 1;
}

void DeleteFolderTree(const wchar_t* folder) {
    if (IsEmptyText(folder)) return;
    wchar_t pattern[MAX_PATH];
    if (!FormatText(pattern, MAX_PATH, L"%ls*.*", folder)) return;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(pattern, &entry));
    if (find) {
        do {
            if (IsDotName(entry.cFileName)) continue;
            wchar_t path[MAX_PATH];
            if (IsLinkAttributes(entry.dwFileAttributes) && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                // A junction or link goes itself; what it leads to is not ours to empty.
                if (FormatText(path, MAX_PATH, L"%ls%ls", folder, entry.cFileName)) RemoveDirectoryW(path);
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (FormatText(path, MAX_PATH, L"%ls%ls\\", folder, entry.cFileName)) DeleteFolderTree(path);
            } else if (FormatText(path, MAX_PATH, L"%ls%ls", folder, entry.cFileName)) {
                DeleteFileW(path);
            }
        } while (FindNextFileW(find.get(), &entry));
    }
    find.reset();
    RemoveDirectoryW(folder);
}

int DeleteFolderWithContents(const wchar_t* folder) {
    if (IsEmptyText(folder) || !PathExists(folder)) return 0;
    wchar_t withSlash[MAX_PATH];
    if (!CopyWithTrailingSlash(folder, withSlash)) return 0;
    bool ok = DeleteEverythingBelow(withSlash);
    DWORD attributes = GetFileAttributesW(withSlash);
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(withSlash, attributes & ~FILE_ATTRIBUTE_READONLY);
    return RemoveDirectoryW(withSlash) && ok;
}

int GetFolderSize(const wchar_t* folder, unsigned long long* size) {
    if (!size) return 0;
    *size = 0;
    if (IsEmptyText(folder)) return 0;
    wchar_t withSlash[MAX_PATH];
    if (!CopyWithTrailingSlash(folder, withSlash)) return 0;
    if (!IsExistingFolder(withSlash)) return 0;
    bool ok = true;
    unsigned long long total = SizeBelow(withSlash, &ok);
    if (!ok) return 0;
    *size = total;
    return 1;
}

int CopyFolder(const wchar_t* source, const wchar_t* target, HWND window) {
    if (IsEmptyText(source) || IsEmptyText(target) || !PathExists(source)) return 0;
    wchar_t from[MAX_PATH];
    wchar_t to[MAX_PATH];
    if (!CopyWithTrailingSlash(source, from) || !CopyWithTrailingSlash(target, to)) return 0;
    // The chosen folder's parents need not exist yet ("Corvane" in Program Files, say).
    CreateFolderChain(to);
    return CopyFolderTree(from, to, &OnCopyItem, window);
}

int CopyFolderTree(const wchar_t* source, const wchar_t* target, CopyItemCallback callback, void* data) {
    if (IsEmptyText(source) || IsEmptyText(target) || IsReparsePoint(target)) return 0;
    PrepareFolder(target, 0);
    if (!IsExistingFolder(target)) return 0;
    wchar_t pattern[MAX_PATH];
    if (!FormatText(pattern, MAX_PATH, L"%ls*.*", source)) return 0;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(pattern, &entry));
    if (!find) return 0;
    do {
        if (IsDotName(entry.cFileName)) continue;
        bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        wchar_t from[MAX_PATH];
        wchar_t to[MAX_PATH];
        const wchar_t* format = isFolder ? L"%ls%ls\\" : L"%ls%ls";
        if (!FormatText(from, MAX_PATH, format, source, entry.cFileName) ||
            !FormatText(to, MAX_PATH, format, target, entry.cFileName))
            return 0;
        if (callback && !callback(isFolder ? 0 : 1, source, target, entry.cFileName, data)) continue;
        if (isFolder ? !CopyFolderTree(from, to, callback, data) : !CopyOneFile(from, to)) return 0;
    } while (FindNextFileW(find.get(), &entry));
    return GetLastError() == ERROR_NO_MORE_FILES;
}

int IsExistingFolder(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CopyWithTrailingSlash(const wchar_t* folder, wchar_t (&buffer)[MAX_PATH]) {
    size_t length = CopyText(buffer, folder);
    if (folder[length] != L'\0') return 0;
    if (length > 0 && buffer[length - 1] == L'\\') return 1;
    return AppendText(buffer, L"\\");
}

int IsExistingAbsolutePath(const wchar_t* path) { return HasDriveForm(path) && PathExists(path); }

int DriveOfPathExists(const wchar_t* path) {
    if (!HasDriveForm(path)) return 0;
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    return PathExists(root);
}

int IsReparsePoint(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    wchar_t bare[MAX_PATH];
    size_t length = CopyText(bare, path);
    // The attributes of "X\" are those of X itself; cut the slash so the question is the same.
    if (length > 3 && bare[length - 1] == L'\\') bare[length - 1] = L'\0';
    return IsLinkAttributes(GetFileAttributesW(bare));
}

int GetSharedDataFolder(wchar_t* path) {
    wchar_t common[MAX_PATH];
    if (!path || !GetSpecialFolderPath(CSIDL_COMMON_APPDATA, common) || IsEmptyText(common)) return 0;
    return FormatText(path, MAX_PATH, L"%ls\\zephyn", common);
}

int GetSpecialFolderPath(int csidl, wchar_t* path) {
    if (!path) return 0;
    path[0] = L'\0';
    return SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE) ? 1 : 0;
}
