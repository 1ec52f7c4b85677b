/*
 * Counts a file's names from the link count that its handle reports; any failure gives 0.
 */
#include "engine/filesystem/hard_links.h"

#include "base/handles.h"
#include "base/text.h"

DWORD CountFileNames(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    // The name itself, not what a link there leads to.
    FileHandle file(CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
    // A real file has at least one name, so 0 also marks failure, and callers testing for 1 refuse
    // it.
    if (!file) return 0;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.get(), &information)) return 0;
    return information.nNumberOfLinks;
}
