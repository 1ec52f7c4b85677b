#pragma once
// What the payload tool needs from the platform beyond the core's files: a folder's entries,
// a package file's bytes, absolute paths, and names compared as the file system compares
// them. payload.exe uses tool_platform_win32.cpp; the build host's packer (the same commands,
// built natively) uses host/tool_platform_posix.cpp. Paths and names are UTF-16 units, as in
// engine/core_files.h.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

struct FolderEntry {
    std::wstring name;
    bool isFolder;
    uint64_t size;  // files only
};

// The entries of folder except "." and "..", in no particular order; 0 when it cannot be read.
int ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries);
// The absolute form of path; 0 when it cannot be resolved.
int ResolveFullPath(const wchar_t* path, std::wstring* full);
int DeleteFileAt(const wchar_t* path);
// Ordinal comparison ignoring case, as the installer's file system folds names: <0, 0 or >0.
int CompareIgnoringCase(const std::wstring& a, const std::wstring& b);

// A package file's bytes, read-only, while the object lives.
class CPackageView {
public:
    CPackageView();
    ~CPackageView();
    CPackageView(const CPackageView&) = delete;
    CPackageView& operator=(const CPackageView&) = delete;

    // 0 when the file is missing, empty, 4 GiB or larger, or cannot be mapped.
    int Open(const wchar_t* path);
    const unsigned char* bytes() const { return bytes_; }
    size_t size() const { return size_; }

private:
    struct Native;
    std::unique_ptr<Native> native_;
    const unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};
