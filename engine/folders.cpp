#include "engine/folders.h"

#include <shlobj.h>

#include "base/debug_trace.h"
#include "base/handles.h"
#include "base/text.h"
#include "engine/folder_entries.h"
#include "engine/hard_links.h"
#include "engine/installed_client.h"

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
    if (IsLinkAttributes(attributes)) {
        TraceFailedCall(L"CopyFileW (a link in the way)", target, ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return false;
    }
    // Copying over a file writes into it, and so into every other name it has.
    if (!RemoveHardLinkedFile(target)) {
        TraceFailedCall(L"DeleteFileW (a file with other names)", target, GetLastError());
        return false;
    }
    attributes = GetFileAttributesW(target);
    // The previous installation's read-only files are ours to replace.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        ClearReadOnly(target, attributes);
    for (int attempt = 1;; ++attempt) {
        if (CopyFileW(source, target, FALSE)) return true;
        DWORD error = GetLastError();
        bool locked = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        if (!locked || attempt == kCopyAttempts) {
            TraceFailedCall(L"CopyFileW", target, error);
            return false;
        }
        Sleep(kCopyRetryMs);
    }
}

// Removes a junction or link itself; what it leads to is never ours to touch.
bool RemoveLinkItself(const wchar_t* path) { return RemoveDirectoryW(path) || DeleteFileW(path); }

// How much of a folder a delete takes.
enum class DeleteRule {
    kKeepDotNames,  // names starting with "." stay, and so do the folders holding them
    kEverything,    // every name, read-only ones too
};

// Deletes what is below folder (which ends with "\\") by rule; links go themselves, never what
// they lead to. True when everything went.
bool DeleteBelow(const wchar_t* folder, DeleteRule rule) {
    CFolderEntries entries(folder);
    bool ok = true;
    while (entries.Next()) {
        if (rule == DeleteRule::kKeepDotNames && IsDotName(entries.Name())) continue;
        wchar_t path[MAX_PATH];
        if (!entries.FormPath(path, false)) {
            ok = false;
            continue;
        }
        if (rule == DeleteRule::kEverything) ClearReadOnly(path, entries.Attributes());
        if (entries.IsLink()) {
            if (!RemoveLinkItself(path)) ok = false;
        } else if (entries.IsFolder()) {
            wchar_t sub[MAX_PATH];
            if (!entries.FormPath(sub, true) || !DeleteBelow(sub, rule)) ok = false;
            if (!RemoveDirectoryW(path)) ok = false;
        } else if (!DeleteFileW(path)) {
            ok = false;
        }
    }
    return ok && entries.EndedCleanly();
}

// Deletes folder by rule. When the folder itself is a junction or link (a user may swap a
// folder of theirs for one), only the link goes. True when everything went.
bool DeleteFolderBy(const wchar_t* folder, DeleteRule rule) {
    wchar_t withSlash[MAX_PATH];
    if (!CopyWithTrailingSlash(folder, withSlash)) return false;
    if (IsReparsePoint(withSlash)) {
        wchar_t bare[MAX_PATH];
        CopyText(bare, withSlash);
        bare[wcslen(bare) - 1] = L'\0';
        return RemoveLinkItself(bare);
    }
    bool ok = DeleteBelow(withSlash, rule);
    if (rule == DeleteRule::kEverything) ClearReadOnly(withSlash, GetFileAttributesW(withSlash));
    return RemoveDirectoryW(withSlash) && ok;
}

unsigned long long SizeBelow(const wchar_t* folder, bool* ok) {
    CFolderEntries entries(folder);
    unsigned long long total = 0;
    while (entries.Next()) {
        if (!entries.IsFolder()) {
            total += entries.Size();
            continue;
        }
        if (entries.IsLink()) continue;
        wchar_t sub[MAX_PATH];
        if (!entries.FormPath(sub, true)) {
            *ok = false;
            continue;
        }
        total += SizeBelow(sub, ok);
    }
    if (entries.Error() == ERROR_FILENAME_EXCED_RANGE) *ok = false;
    return total;
}

}  // namespace

void ClearReadOnly(const wchar_t* path, DWORD attributes) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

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
        // A link that could not be removed is no fresh folder of ours.
        if (IsReparsePoint(folder)) return 0;
        CreateDirectoryW(folder, nullptr);
        return 1;
    }
    if (PathExists(folder)) return 0;
    CreateDirectoryW(folder, nullptr);
    return 1;
}

void DeleteFolderTree(const wchar_t* folder) {
    if (IsEmptyText(folder)) return;
    DeleteFolderBy(folder, DeleteRule::kKeepDotNames);
}

int DeleteFolderWithContents(const wchar_t* folder) {
    if (IsEmptyText(folder) || !PathExists(folder)) return 0;
    return DeleteFolderBy(folder, DeleteRule::kEverything);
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

int CopyFolderTree(const wchar_t* source, const wchar_t* target, CopyItemCallback callback, void* data) {
    if (IsEmptyText(source) || IsEmptyText(target)) return 0;
    if (IsReparsePoint(target)) {
        TraceFailedCall(L"CreateDirectoryW (a link in the way)", target, ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return 0;
    }
    PrepareFolder(target, 0);
    if (!IsExistingFolder(target)) {
        TraceFailedCall(L"CreateDirectoryW", target, GetLastError());
        return 0;
    }
    CFolderEntries entries(source);
    while (entries.Next()) {
        if (IsDotName(entries.Name())) continue;
        bool isFolder = entries.IsFolder();
        wchar_t from[MAX_PATH];
        wchar_t to[MAX_PATH];
        if (!entries.FormPath(from, isFolder) || !FormatText(to, MAX_PATH, isFolder ? L"%ls%ls\\" : L"%ls%ls", target,
                                                                 entries.Name()))
            return 0;
        if (callback && !callback(isFolder ? 0 : 1, source, target, entries.Name(), data)) continue;
        if (isFolder ? !CopyFolderTree(from, to, callback, data) : !CopyOneFile(from, to)) return 0;
    }
    if (entries.Error() == ERROR_NO_MORE_FILES) return 1;
    TraceFailedCall(L"FindNextFileW", source, entries.Error());
    return 0;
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
    return FormatText(path, MAX_PATH, L"%ls\\%ls", common, kClientFolderName);
}

int GetSpecialFolderPath(int csidl, wchar_t* path) {
    if (!path) return 0;
    path[0] = L'\0';
    return SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE) ? 1 : 0;
}
