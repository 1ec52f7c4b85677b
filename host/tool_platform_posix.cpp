// The payload tool's platform seam on the build host.
#include "tools/tool_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <new>

#include "base/posix_handles.h"
#include "host/host_path.h"

int ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries) {
    std::string host = HostPathFromCore(folder.c_str());
    DIR* dir = opendir(host.c_str());
    if (!dir) return 0;
    bool ok = true;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Links are followed, as Wine does for payload.exe.
        struct stat info;
        std::wstring wide;
        if (stat((host + "/" + name).c_str(), &info) != 0 || !CorePathFromHost(name.c_str(), &wide)) {
            ok = false;
            break;
        }
        entries->push_back(FolderEntry{wide, S_ISDIR(info.st_mode), static_cast<uint64_t>(info.st_size)});
    }
    closedir(dir);
    return ok;
}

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
