#include "tools/tool_platform.h"

#include <windows.h>

#include <new>
#include <utility>

#include "base/handles.h"
#include "engine/payload.h"

namespace {

// The folders listed so far, held open without delete sharing until the tool ends (it packs
// one folder and exits): none of them can be renamed, removed or replaced by a link while
// their files are read, and neither can any folder above them.
std::vector<FileHandle>& HeldFolders() {
    static std::vector<FileHandle> held;
    return held;
}

const DWORD kShareAllButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens path itself, never what a link or junction there points at.
HANDLE OpenWithoutFollowing(const std::wstring& path, DWORD access, DWORD share, DWORD flags) {
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// What the open handle is and, for a file, which file and how large; 0 when that cannot be
// asked. A pipe or device is asked nothing more: it has no file information to give.
int DescribeOpened(HANDLE handle, FolderEntry* entry) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        entry->kind = kEntrySpecial;
        return 1;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return 0;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        entry->kind = kEntryLink;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        entry->kind = kEntryFolder;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        entry->kind = kEntrySpecial;
    else
        entry->kind = kEntryFile;
    entry->size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    entry->identity = FileIdentity{info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return 1;
}

// root + relative without its trailing "\".
std::wstring FolderPath(const std::wstring& root, const std::wstring& relative) {
    return relative.empty() ? root : root + L"\\" + relative.substr(0, relative.size() - 1);
}

}  // namespace

int ListFolder(const std::wstring& root, const std::wstring& relative, std::vector<FolderEntry>* entries) {
    std::wstring folder = FolderPath(root, relative);
    FileHandle held(OpenWithoutFollowing(folder, FILE_READ_ATTRIBUTES, kShareAllButDelete, 0));
    FolderEntry self;
    if (!held || !DescribeOpened(held.get(), &self) || (!relative.empty() && self.kind != kEntryFolder)) return 0;
    HeldFolders().push_back(std::move(held));
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find) return 0;
    do {
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
        FolderEntry entry{found.cFileName, kEntryFile, 0, FileIdentity{0, 0}};
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            entry.kind = kEntryLink;
        } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entry.kind = kEntryFolder;
        } else {
            // What the file is and which file it is, without reading it: only its attributes.
            FileHandle file(OpenWithoutFollowing(folder + L"\\" + entry.name, FILE_READ_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
            if (!file || !DescribeOpened(file.get(), &entry)) return 0;
        }
        entries->push_back(entry);
    } while (FindNextFileW(find.get(), &found));
    return GetLastError() == ERROR_NO_MORE_FILES;
}

struct CListedFile::Native {
    FileHandle file;
};

CListedFile::CListedFile() = default;
CListedFile::~CListedFile() = default;

CListedFile::Verdict CListedFile::Open(const std::wstring& root, const std::wstring& relativeName,
                                       const FolderEntry& listed) {
    Close();
    native_.reset(new (std::nothrow) Native);
    if (!native_) return kCannotOpen;
    // Looked at before it is read: opening a pipe for reading may wait for a writer.
    FileHandle looked(OpenWithoutFollowing(root + L"\\" + relativeName, FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
    FolderEntry opened;
    if (!looked || !DescribeOpened(looked.get(), &opened)) return kCannotOpen;
    if (!IsTheListedFile(opened, listed)) return kChanged;
    // The same file again, through the handle rather than the name, now for reading.
    native_->file.attach(ReOpenFile(looked.get(), GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN));
    return native_->file ? kOpened : kCannotOpen;
}

int CListedFile::Read(void* bytes, size_t capacity, size_t* got) {
    DWORD piece = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
    DWORD read = 0;
    *got = 0;
    if (!ReadFile(native_->file.get(), bytes, piece, &read, nullptr)) return 0;
    *got = read;
    return 1;
}

void CListedFile::Close() {
    if (native_) native_->file.reset();
}

bool CListedFile::IsOpen() const { return native_ && native_->file.valid(); }

int ResolveFullPath(const wchar_t* path, std::wstring* full) {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) return 0;
    full->assign(buffer, length);
    return 1;
}

int DeleteFileAt(const wchar_t* path) { return DeleteFileW(path) ? 1 : 0; }

int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) - CSTR_EQUAL;
}

// The installer's own mapping (MapPackage), so that the tool reads a package as it does.
struct CPackageView::Native {
    PackageMapping mapping;
};

CPackageView::CPackageView() = default;
CPackageView::~CPackageView() {
    if (native_) UnmapPackage(&native_->mapping);
}

int CPackageView::Open(const wchar_t* path) {
    native_.reset(new (std::nothrow) Native);
    if (!native_ || !MapPackage(path, &native_->mapping)) return 0;
    bytes_ = static_cast<const unsigned char*>(native_->mapping.view.get());
    size_ = native_->mapping.size;
    return 1;
}
