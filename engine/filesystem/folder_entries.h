#pragma once
// CFolderEntries: the entries of one folder, "." and ".." left out. Every recursive walk over
// folders (deleting, measuring, copying) goes through it, so each one sees links the same way.
#include <windows.h>

#include "base/handles.h"
#include "engine/filesystem/links.h"

class CFolderEntries {
public:
    // folder ends with "\".
    explicit CFolderEntries(const wchar_t* folder);
    CFolderEntries(const CFolderEntries&) = delete;
    CFolderEntries& operator=(const CFolderEntries&) = delete;

    // Moves to the next entry; false at the end or when the folder cannot be read (Error
    // tells which).
    bool Next();
    // ERROR_NO_MORE_FILES after the last entry, ERROR_FILE_NOT_FOUND for a folder without
    // entries; otherwise the code of the call that failed (a path too long: ERROR_FILENAME_EXCED_RANGE).
    DWORD Error() const { return error_; }
    bool EndedCleanly() const { return error_ == ERROR_NO_MORE_FILES || error_ == ERROR_FILE_NOT_FOUND; }

    const wchar_t* Name() const { return entry_.cFileName; }
    DWORD Attributes() const { return entry_.dwFileAttributes; }
    bool IsFolder() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction, a symbolic link or another name surrogate: a name that may lead elsewhere.
    // The listing carries the reparse tag, so this costs no call.
    bool IsLink() const { return IsLinkReparse(entry_.dwFileAttributes, entry_.dwReserved0); }
    unsigned long long Size() const {
        return (static_cast<unsigned long long>(entry_.nFileSizeHigh) << 32) | entry_.nFileSizeLow;
    }
    // The entry's path in the folder; with a trailing "\" when asked (for a folder to walk
    // into). 0 when it does not fit in a path.
    int FormPath(wchar_t (&path)[MAX_PATH], bool withSlash) const;

private:
    const wchar_t* folder_;  // not owned
    FindHandle find_;
    WIN32_FIND_DATAW entry_;
    DWORD error_;
    bool started_;
};
