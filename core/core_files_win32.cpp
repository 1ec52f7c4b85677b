/*
 * Implements the core's file seam with Win32 wide-character calls, which take the core's UTF-16
 * paths unchanged. CCoreFile holds one handle from CreateAlways to Close and writes in bounded
 * pieces. The folder helpers test attributes and build a folder chain inside a fixed-size copy of
 * the path.
 */
#include "core/core_files.h"

#include <windows.h>
#include <wchar.h>

#include "core/package_format.h"

int CCoreFile::CreateAlways(const wchar_t* path) {
    handle_.attach(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle_.valid();
}

int CCoreFile::Write(const void* bytes, size_t count) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        // WriteFile takes a DWORD count, so larger buffers go in pieces of 0x40000000 bytes (1
        // GiB). A 3 GiB count makes three calls.
        DWORD piece = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        // A short write counts as failure; it is not retried.
        if (!WriteFile(handle_.get(), at, piece, &written, nullptr) || written != piece) return 0;
        at += piece;
        count -= piece;
    }
    return 1;
}

int CCoreFile::Close() {
    if (!handle_) return 0;
    return CloseHandle(handle_.detach()) ? 1 : 0;
}

int CoreIsExistingFolder(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CoreCreateFolderChain(const wchar_t* path) {
    size_t length = wcslen(path);
    // The copy fits a buffer of kMaxJoinedPathChars + 1 characters. An empty path or a longer one
    // returns 0 before any copying.
    if (length == 0 || length > kMaxJoinedPathChars) return 0;
    wchar_t prefix[kMaxJoinedPathChars + 1];
    wmemcpy(prefix, path, length + 1);
    // Every prefix that ends at a "\" is made when missing; a drive ("C:") always exists.
    for (size_t i = 1; i < length; ++i) {
        if (prefix[i] != L'\\') continue;
        // Cutting the string at each "\" lets that prefix be tested and created in place. The "\"
        // is put back before the scan moves on.
        prefix[i] = L'\0';
        bool exists = GetFileAttributesW(prefix) != INVALID_FILE_ATTRIBUTES;
        if (!exists && !CreateDirectoryW(prefix, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
        prefix[i] = L'\\';
    }
    return 1;
}
