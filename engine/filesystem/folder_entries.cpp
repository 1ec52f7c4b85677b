/*
 * Walks one folder's listing. The first Next opens the search on the folder followed by "*", and
 * later calls step it. Both skip the "." and ".." entries, and the failing call's code stays in
 * error_ once the search ends.
 */
#include "engine/filesystem/folder_entries.h"

#include "base/text.h"

CFolderEntries::CFolderEntries(const wchar_t* folder)
    : folder_(folder), entry_(), error_(ERROR_SUCCESS), started_(false) {}

bool CFolderEntries::Next() {
    for (;;) {
        if (!started_) {
            started_ = true;
            wchar_t pattern[MAX_PATH];
            // Folder "C:\data\" gives the pattern "C:\data\*", so the folder must already end with
            // "\".
            if (!FormatText(pattern, MAX_PATH, L"%ls*", folder_)) {
                error_ = ERROR_FILENAME_EXCED_RANGE;
                return false;
            }
            find_.attach(FindFirstFileW(pattern, &entry_));
            if (!find_) {
                error_ = GetLastError();
                return false;
            }
        } else if (!find_ || !FindNextFileW(find_.get(), &entry_)) {
            // Once the handle is reset, later calls return false and keep the first error rather
            // than a stale GetLastError.
            error_ = find_ ? GetLastError() : error_;
            find_.reset();
            return false;
        }
        const wchar_t* name = entry_.cFileName;
        bool dots = name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
        if (!dots) return true;
    }
}

int CFolderEntries::FormPath(wchar_t (&path)[MAX_PATH], bool withSlash) const {
    return FormatText(path, MAX_PATH, withSlash ? L"%ls%ls\\" : L"%ls%ls", folder_, entry_.cFileName);
}
