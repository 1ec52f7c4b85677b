#include <new>
#include <utility>

#include "base/debug_trace.h"
#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/held_names.h"
#include "engine/filesystem/links.h"
#include "engine/filesystem/nt_files.h"

namespace {

// Listing is data access, so the handle's share mode is enforced: without FILE_SHARE_DELETE
// no rename or delete of the folder (or a folder above it) can be opened while it is held.
const DWORD kHoldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const DWORD kHoldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
const DWORD kNameItselfFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

// path without a trailing "\" (but "X:\" stays), for opening the name itself.
int BarePath(const wchar_t* path, wchar_t (&bare)[MAX_PATH]) {
    size_t length = CopyText(bare, path);
    if (path[length] != L'\0' || length == 0) return 0;
    if (length > 3 && bare[length - 1] == L'\\') bare[length - 1] = L'\0';
    return 1;
}

// Whether what was opened at path is a link. The handle answers on Windows, where opening a
// name without following a link opens the link itself; Wine follows a link made on the host
// whatever the flags say, so the name is asked as well, once it is open: a name that is a link
// is refused even when the handle shows where it leads.
bool IsLinkHandle(HANDLE handle, DWORD attributes, const wchar_t* path) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkReparse(attributes, ReparseTagOfHandle(handle)))
        return true;
    return IsReparsePoint(path) != 0;
}

bool SameObject(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// Opens an ordinary (not link) reparse point at path as the platform presents its contents,
// and only if it is still the object first opened.
int ReopenFollowing(const wchar_t* path, DWORD access, DWORD share, const BY_HANDLE_FILE_INFORMATION& first,
                    FileHandle* file) {
    FileHandle again(CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!again || !GetFileInformationByHandle(again.get(), &information)) return 0;
    if (!SameObject(first, information)) {
        SetLastError(ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return 0;
    }
    *file = std::move(again);
    return 1;
}

}  // namespace

int CHeldFolder::TakeHandle(FileHandle handle, const wchar_t* bare) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)) return 0;
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    if (IsLinkHandle(handle.get(), information.dwFileAttributes, bare)) {
        SetLastError(ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        return 0;
    }
    handle_ = std::move(handle);
    volume_ = information.dwVolumeSerialNumber;
    indexHigh_ = information.nFileIndexHigh;
    indexLow_ = information.nFileIndexLow;
    return 1;
}

int CHeldFolder::Hold(const wchar_t* path, DWORD extraAccess) {
    Release();
    wchar_t bare[MAX_PATH];
    if (IsEmptyText(path) || !BarePath(path, bare) || !CopyWithTrailingSlash(bare, path_)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    FileHandle handle(
        CreateFileW(bare, kHoldAccess | extraAccess, kHoldShare, nullptr, OPEN_EXISTING, kNameItselfFlags, nullptr));
    return TakeHandle(std::move(handle), bare);
}

int CHeldFolder::CreateAndHold(const wchar_t* path, DWORD extraAccess) {
    if (IsEmptyText(path)) return 0;
    CreateDirectoryW(path, nullptr);  // an existing folder is checked by the hold
    return Hold(path, extraAccess);
}

int CHeldFolder::Adopt(const wchar_t* path, FileHandle held) {
    Release();
    wchar_t bare[MAX_PATH];
    if (IsEmptyText(path) || !CopyWithTrailingSlash(path, path_) || !BarePath(path, bare)) return 0;
    return TakeHandle(std::move(held), bare);
}

void CHeldFolder::Release() { handle_.reset(); }

int CHeldFolder::FormPath(const wchar_t* name, wchar_t (&out)[MAX_PATH]) const {
    return FormatText(out, MAX_PATH, L"%ls%ls", path_, name);
}

int CHeldFolder::RemoveWithContents(int attempts, DWORD pauseMs) {
    if (!held()) return 0;
    int emptied = 0;
    for (int attempt = 1;; ++attempt) {
        emptied = DeleteFolderContents(path_);
        if (emptied || attempt >= attempts) break;
        Sleep(pauseMs);
    }
    Release();
    // Its own delete needs a handle with delete access, which the hold's share mode keeps out;
    // the new handle is checked to be the folder just held before anything is deleted through it.
    wchar_t bare[MAX_PATH];
    BarePath(path_, bare);
    BY_HANDLE_FILE_INFORMATION held = {};
    held.dwVolumeSerialNumber = volume_;
    held.nFileIndexHigh = indexHigh_;
    held.nFileIndexLow = indexLow_;
    for (int attempt = 1;; ++attempt) {
        if (DeleteIfStillTheSame(bare, held)) return emptied;
        // A process whose current folder it is (the uninstaller started there) shares no delete;
        // a user's program may have moved the empty folder for a moment. Only the folder that
        // was held is ever deleted, so trying again is safe.
        DWORD error = GetLastError();
        if (attempt >= attempts) {
            TraceFailedCall(L"NtSetInformationFile (delete the held folder)", bare, error);
            return 0;
        }
        Sleep(pauseMs);
    }
}

int OpenOwnFile(const CHeldFolder& folder, const wchar_t* name, FileHandle* file) {
    wchar_t path[MAX_PATH];
    if (!folder.held() || IsEmptyText(name) || !file || !folder.FormPath(name, path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    for (int fresh = 0; fresh < 2; ++fresh) {
        FileHandle opened(CreateFileW(path, access, FILE_SHARE_READ, nullptr, fresh ? CREATE_NEW : OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | kNameItselfFlags, nullptr));
        BY_HANDLE_FILE_INFORMATION information;
        if (!opened || !GetFileInformationByHandle(opened.get(), &information)) return 0;
        if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            SetLastError(ERROR_DIRECTORY);
            return 0;
        }
        if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (IsLinkHandle(opened.get(), information.dwFileAttributes, path)) {
                SetLastError(ERROR_REPARSE_ATTRIBUTE_CONFLICT);
                return 0;
            }
            // Compressed, deduplicated or a placeholder: an ordinary file, read as the platform
            // presents it. Held shared for reading only meanwhile, so its name cannot change.
            if (!ReopenFollowing(path, access, FILE_SHARE_READ, information, &opened)) return 0;
        }
        if (information.nNumberOfLinks <= 1) {
            *file = std::move(opened);
            return 1;
        }
        // Other names: its bytes may be another file's that the user cannot read. Only this
        // name goes; the file itself, its attributes and its other names stay as they were.
        opened.reset();
        if (!DeleteFileW(path)) return 0;
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return 0;
}

int ReadWholeFile(HANDLE file, std::unique_ptr<char[]>* bytes, DWORD* size) {
    LARGE_INTEGER length;
    if (!bytes || !size || !GetFileSizeEx(file, &length)) return 0;
    // Configuration files are small; anything this large is not one of ours.
    if (length.QuadPart > 64 * 1024 * 1024) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return 0;
    }
    DWORD total = static_cast<DWORD>(length.QuadPart);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[total + 1]);
    if (!buffer) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return 0;
    DWORD done = 0;
    while (done < total) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.get() + done, total - done, &got, nullptr)) return 0;
        if (got == 0) {
            // The file changed length under a handle that shares no writing: not a whole read.
            SetLastError(ERROR_HANDLE_EOF);
            return 0;
        }
        done += got;
    }
    *bytes = std::move(buffer);
    *size = total;
    return 1;
}

int ReplaceFileBytes(HANDLE file, const char* bytes, DWORD size) {
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return 0;
    DWORD done = 0;
    while (done < size) {
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, size - done, &written, nullptr)) return 0;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return 0;
        }
        done += written;
    }
    return SetEndOfFile(file) ? 1 : 0;
}
