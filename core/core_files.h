#pragma once
// The files the package core writes: the one place where the core meets
// the platform's file system. The installer uses core_files_win32.cpp; the build host's tools
// and the fuzzer use core_files_posix.cpp.
//
// Paths are wide strings of UTF-16 code units with "\" between names, as in a package. Where
// wchar_t is wider than 16 bits (the build host), each element still holds one UTF-16 unit; the
// host turns the path into its own form (UTF-8, "/") at this edge and nowhere else.
#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#include "base/handles.h"
using CoreFileHandle = FileHandle;
#else
#include "base/posix_handles.h"
using CoreFileHandle = FileDescriptor;
#endif

class CCoreFile {
public:
    CCoreFile() = default;
    CCoreFile(const CCoreFile&) = delete;
    CCoreFile& operator=(const CCoreFile&) = delete;

    // Opens for writing, creating the file or replacing its whole content; others may read and
    // write it meanwhile (the installer's progress monitor measures the growing files).
    int CreateAlways(const wchar_t* path);
    // 1 when all count bytes were written.
    int Write(const void* bytes, size_t count);
    // 1 when the file was open and closed without error (a late write error shows here).
    int Close();
    bool IsOpen() const { return handle_.valid(); }

private:
    CoreFileHandle handle_;
};

// 1 when path names an existing folder (with or without a trailing "\").
int CoreIsExistingFolder(const wchar_t* path);
// Creates every missing folder along path at each "\" (so pass folders with a trailing "\").
// 0 when a folder cannot be created.
int CoreCreateFolderChain(const wchar_t* path);
