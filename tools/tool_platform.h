#pragma once
// What the payload tool needs from the platform beyond the core's files: a folder's entries
// and its files as they were listed, a package file's bytes, absolute paths, and names
// compared as the file system compares them. payload.exe uses tool_platform_win32.cpp; the build host's packer (the same commands,
// built natively) uses host/tool_platform_posix.cpp. Paths and names are UTF-16 units, as in
// core/core_files.h.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

// What a folder entry is. Only files and folders are packed: a link would take in whatever it
// points at (the build machine's own files, or a file that is not there when the installer
// runs), and reading a FIFO or a device may never end.
enum EntryKind {
    kEntryFile,
    kEntryFolder,
    kEntryLink,     // a symbolic link, junction or other reparse point
    kEntrySpecial,  // a FIFO, socket or device
};

// Which file an entry is, as the platform tells files apart.
struct FileIdentity {
    uint64_t volume;
    uint64_t file;
};

struct FolderEntry {
    std::wstring name;
    EntryKind kind;
    uint64_t size;          // files only
    FileIdentity identity;  // files only
};

// Whether what was opened is still the file that was listed: a file, the same one, as large.
inline bool IsTheListedFile(const FolderEntry& opened, const FolderEntry& listed) {
    return opened.kind == kEntryFile && opened.identity.volume == listed.identity.volume &&
           opened.identity.file == listed.identity.file && opened.size == listed.size;
}

// The entries of the folder root + relative ("" or ending with "\") except "." and "..", in
// no particular order, as the folder itself holds them: links are reported, never followed,
// in every folder of relative (root itself may be reached through a link). 0 when it cannot be
// read.
int ListFolder(const std::wstring& root, const std::wstring& relative, std::vector<FolderEntry>* entries);
// The absolute form of path; 0 when it cannot be resolved.
int ResolveFullPath(const wchar_t* path, std::wstring* full);
int DeleteFileAt(const wchar_t* path);
// Ordinal comparison ignoring case, as the installer's file system folds names: <0, 0 or >0.
int CompareIgnoringCase(const std::wstring& a, const std::wstring& b);

// A listed file of a folder being packed, opened for reading without following a link at any
// step below the root and without blocking, and taken only when it is still the file that was
// listed: a regular file with the same identity and size.
class CListedFile {
public:
    enum Verdict {
        kOpened,
        kCannotOpen,  // missing or unreadable
        kChanged,     // now a link, not a regular file, or another file than was listed
    };

    CListedFile();
    ~CListedFile();
    CListedFile(const CListedFile&) = delete;
    CListedFile& operator=(const CListedFile&) = delete;

    // relativeName: "\" between folders, as listed below root.
    Verdict Open(const std::wstring& root, const std::wstring& relativeName, const FolderEntry& listed);
    // Reads up to capacity bytes; *got is 0 at the end of the file. 0 on a read error.
    int Read(void* bytes, size_t capacity, size_t* got);
    void Close();
    bool IsOpen() const;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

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
