// The payload tool's platform seam on the build host.
#include "tools/tool_platform.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <new>

#include "base/posix_handles.h"
#include "core/host_path.h"

namespace {

// Opens the folder root + relative ("" or ending with "\"): root as the path says, then each
// folder of relative without following a link, so that nothing below root can lead out of it.
int OpenFolderBelow(const std::wstring& root, const std::wstring& relative) {
    FileDescriptor folder(open(HostPathFromCore(root.c_str()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    size_t start = 0;
    for (size_t slash = relative.find(L'\\'); folder && slash != std::wstring::npos;
         start = slash + 1, slash = relative.find(L'\\', start)) {
        std::string name = HostPathFromCore(relative.substr(start, slash - start).c_str());
        folder.attach(openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder.detach();
}

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return kEntryFile;
    if (S_ISDIR(mode)) return kEntryFolder;
    if (S_ISLNK(mode)) return kEntryLink;
    return kEntrySpecial;
}

FileIdentity IdentityOf(const struct stat& info) {
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

int ListFolder(const std::wstring& root, const std::wstring& relative, std::vector<FolderEntry>* entries) {
    FileDescriptor folder(OpenFolderBelow(root, relative));
    if (!folder) return 0;
    DirectoryStream dir(fdopendir(folder.get()));
    if (!dir) return 0;
    folder.detach();  // the stream owns it now
    while (dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        std::wstring wide;
        if (fstatat(dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !CorePathFromHost(name.c_str(), &wide))
            return 0;
        entries->push_back(FolderEntry{wide, KindOf(info.st_mode), static_cast<uint64_t>(info.st_size), IdentityOf(info)});
    }
    return 1;
}

struct CListedFile::Native {
    FileDescriptor file;
};

CListedFile::CListedFile() = default;
CListedFile::~CListedFile() = default;

CListedFile::Verdict CListedFile::Open(const std::wstring& root, const std::wstring& relativeName,
                                       const FolderEntry& listed) {
    Close();
    native_.reset(new (std::nothrow) Native);
    if (!native_) return kCannotOpen;
    size_t slash = relativeName.rfind(L'\\');
    std::wstring folderPart = slash == std::wstring::npos ? std::wstring() : relativeName.substr(0, slash + 1);
    std::string name = HostPathFromCore(relativeName.substr(folderPart.size()).c_str());
    FileDescriptor folder(OpenFolderBelow(root, folderPart));
    if (!folder) return errno == ELOOP || errno == ENOTDIR ? kChanged : kCannotOpen;
    // Not blocking: a FIFO put in the file's place must not hold the packer forever.
    native_->file.attach(openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!native_->file) return errno == ELOOP ? kChanged : kCannotOpen;
    struct stat info;
    if (fstat(native_->file.get(), &info) != 0) return kCannotOpen;
    FolderEntry opened{std::wstring(), KindOf(info.st_mode), static_cast<uint64_t>(info.st_size), IdentityOf(info)};
    if (!IsTheListedFile(opened, listed)) {
        Close();
        return kChanged;
    }
    return kOpened;
}

int CListedFile::Read(void* bytes, size_t capacity, size_t* got) {
    *got = 0;
    while (true) {
        ssize_t count = ::read(native_->file.get(), bytes, capacity);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return 0;
        *got = static_cast<size_t>(count);
        return 1;
    }
}

void CListedFile::Close() {
    if (native_) native_->file.reset();
}

bool CListedFile::IsOpen() const { return native_ && native_->file.valid(); }

int ResolveFullPath(const wchar_t* path, std::wstring* full) {
    std::string host = HostPathFromCore(path);
    if (host.empty()) return 0;
    if (host[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        host = std::string(cwd) + "/" + host;
    }
    return CorePathFromHost(host.c_str(), full);
}

int DeleteFileAt(const wchar_t* path) { return unlink(HostPathFromCore(path).c_str()) == 0; }

// towupper in the C.UTF-8 locale (the host packer selects it) folds as the installer's file
// system does for every character a client's names hold; surrogates are left as they are.
int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) {
    size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i) {
        wint_t x = (a[i] >= 0xD800 && a[i] <= 0xDFFF) ? a[i] : towupper(a[i]);
        wint_t y = (b[i] >= 0xD800 && b[i] <= 0xDFFF) ? b[i] : towupper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct CPackageView::Native {
    MappedRegion region;
};

CPackageView::CPackageView() = default;
CPackageView::~CPackageView() = default;

int CPackageView::Open(const wchar_t* path) {
    native_.reset(new (std::nothrow) Native);
    if (!native_) return 0;
    FileDescriptor file(open(HostPathFromCore(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<uint64_t>(info.st_size) > 0xFFFFFFFFull)
        return 0;
    size_t size = static_cast<size_t>(info.st_size);
    void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (address == MAP_FAILED) return 0;
    native_->region.attach(address, size);
    bytes_ = static_cast<const unsigned char*>(address);
    size_ = size;
    return 1;
}
