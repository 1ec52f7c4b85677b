#include "engine/filesystem/folders.h"

#include <shlobj.h>

#include "base/debug_trace.h"
#include "base/handles.h"
#include "base/text.h"
#include "engine/filesystem/folder_entries.h"
#include "engine/filesystem/hard_links.h"
#include "engine/filesystem/held_names.h"
#include "engine/filesystem/links.h"
#include "engine/filesystem/nt_files.h"
#include "engine/installed_client.h"

namespace {

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDotName(const wchar_t* name) { return name[0] == L'.'; }

// "X:\..." : a drive letter, a colon and a backslash, with or without more after it.
bool HasDriveForm(const wchar_t* path) {
    return path && path[0] && path[1] == L':' && path[2] == L'\\';
}

// A locked file is often only briefly so (a process that was just ended, a virus scanner, a
// file whose delete is still pending because someone holds it open).
const int kCopyAttempts = 3;
const DWORD kCopyRetryMs = 100;

bool IsBriefLock(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Removes the name target so the copy can create it new: a file with other names loses only
// this one, a link only itself, and the previous installation's read-only files are ours to
// replace. ERROR_SUCCESS when nothing is left at the name.
DWORD RemoveCopyTarget(const wchar_t* target) {
    if (DeleteFileW(target)) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (error != ERROR_ACCESS_DENIED) return error;
    DWORD attributes = GetFileAttributesW(target);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return error;
    // Attributes belong to the file, not the name: a file with other names keeps them, and the
    // copy fails rather than change another program's file.
    if (CountFileNames(target) != 1) return error;
    ClearReadOnly(target, attributes);
    return DeleteFileW(target) ? ERROR_SUCCESS : GetLastError();
}

// Something bears the name the copy is to create: a previous installation's file (read-only
// ones included), a link, or a file whose delete is still pending.
bool IsNameInTheWay(DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

// Copies into a name that is created new and exclusively (fail-if-exists): whatever appears at
// the name after it was cleared (a link, a second name of another file) fails the copy instead
// of being written through. The target's folder is held by the caller, so the name stays in it.
// On a fresh install nothing bears the name, and the exclusive copy alone proves it; the name
// is cleared only when that copy finds something in the way, which spares each new file a
// delete that could only fail (a path lookup, a quarter of the file's cost under Wine).
bool CopyOneFile(const wchar_t* source, const wchar_t* target) {
    for (int attempt = 1;; ++attempt) {
        if (CopyFileW(source, target, TRUE)) return true;
        DWORD error = GetLastError();
        if (IsNameInTheWay(error)) {
            error = RemoveCopyTarget(target);
            if (error == ERROR_SUCCESS) {
                if (CopyFileW(source, target, TRUE)) return true;
                error = GetLastError();
            }
        }
        if (!IsBriefLock(error) || attempt == kCopyAttempts) {
            TraceFailedCall(L"CopyFileW (a new file)", target, error);
            return false;
        }
        Sleep(kCopyRetryMs);
    }
}

// How much of a folder a delete takes.
enum class DeleteRule {
    kKeepDotNames,  // names starting with "." stay, and so do the folders holding them
    kEverything,    // every name, read-only ones too
};

bool DeleteFolderThroughHandle(const wchar_t* folder, DeleteRule rule);

// Deletes what is below folder (which ends with "\") by rule; links go themselves, never what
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
        if (entries.IsFolder()) {
            // Opened, checked and deleted through one handle: a folder swapped for a link
            // since it was listed loses only the link.
            if (!DeleteFolderThroughHandle(path, rule)) ok = false;
            continue;
        }
        if (rule == DeleteRule::kEverything) ClearReadOnly(path, entries.Attributes());
        // A file name, a file link or a second name: DeleteFileW takes the name only.
        if (!DeleteFileW(path)) ok = false;
    }
    return ok && entries.EndedCleanly();
}

// Deletes folder by rule. It is opened without following a link and checked through that
// handle, which holds it (no delete sharing, so it cannot be renamed or replaced) while what is
// below goes; the folder itself then goes only if it is still the object checked. When the
// folder is a junction or link (a user may swap a folder of theirs for one), only the link goes.
// True when everything went.
bool DeleteFolderThroughHandle(const wchar_t* folder, DeleteRule rule) {
    wchar_t withSlash[MAX_PATH];
    wchar_t bare[MAX_PATH];
    if (!CopyWithTrailingSlash(folder, withSlash)) return false;
    CopyText(bare, withSlash);
    if (wcslen(bare) > 3) bare[wcslen(bare) - 1] = L'\0';
    FileHandle handle(CreateFileW(bare, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)) return false;
    DWORD attributes = information.dwFileAttributes;
    bool link =
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkReparse(attributes, ReparseTagOfHandle(handle.get()));
    // Wine follows a link made on the host whatever the flags say: the handle then shows
    // where the link leads, so the name is asked too, and such a link is removed by its name,
    // which takes the link itself and never what it leads to.
    if (!link && IsReparsePoint(bare)) {
        handle.reset();
        return RemoveDirectoryW(bare) || DeleteFileW(bare);
    }
    if (!link && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    bool ok = link || DeleteBelow(withSlash, rule);
    if (!link && rule == DeleteRule::kEverything) ClearReadOnly(bare, attributes);
    handle.reset();
    return DeleteIfStillTheSame(bare, information) && ok;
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
    DeleteFolderThroughHandle(folder, DeleteRule::kKeepDotNames);
}

int DeleteFolderWithContents(const wchar_t* folder) {
    if (IsEmptyText(folder) || !PathExists(folder)) return 0;
    return DeleteFolderThroughHandle(folder, DeleteRule::kEverything);
}

int DeleteFolderContents(const wchar_t* folder) {
    if (IsEmptyText(folder)) return 0;
    return DeleteBelow(folder, DeleteRule::kEverything);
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
    // Both folders are held while their items are copied: neither can be renamed or swapped
    // for a link until the last item is in, whatever the callback waits for meanwhile.
    CHeldFolder heldTarget;
    if (!heldTarget.CreateAndHold(target)) {
        TraceFailedCall(L"CreateDirectoryW/CreateFileW (the target folder, held)", target, GetLastError());
        return 0;
    }
    CHeldFolder heldSource;
    if (!heldSource.Hold(source)) {
        TraceFailedCall(L"CreateFileW (the source folder, held)", source, GetLastError());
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
    DWORD attributes = GetFileAttributesW(bare);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
    // The tag tells a link from a compressed or placeholder file; the listing carries it.
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(bare, &entry));
    return IsLinkReparse(attributes, find ? entry.dwReserved0 : 0) ? 1 : 0;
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
