// The package core's file seam on the build host.
#include "core/core_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/host_path.h"

// The core path becomes UTF-8 with "/" before open, which takes host bytes. O_TRUNC gives the
// replace-whole-content behaviour. Mode 0644, less the process umask, applies only when the file
// is newly created.
int CCoreFile::CreateAlways(const wchar_t* path) {
    std::string host = HostPathFromCore(path);
    handle_.attach(open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return handle_.valid();
}

int CCoreFile::Write(const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t written = write(handle_.get(), at, count);
        // An interrupted write is retried from the same position. Any other error, or a write of
        // zero bytes, returns 0, and the pieces already written stay in the file.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return 0;
        at += written;
        count -= static_cast<size_t>(written);
    }
    return 1;
}

int CCoreFile::Close() {
    if (!handle_) return 0;
    return close(handle_.detach()) == 0;
}

int CoreIsExistingFolder(const wchar_t* path) {
    struct stat info;
    return stat(HostPathFromCore(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int CoreCreateFolderChain(const wchar_t* path) {
    std::string host = HostPathFromCore(path);
    // Starting at 1 skips a leading "/", so the root is never made. The last element is made only
    // when the path ends with "/".
    for (size_t i = 1; i < host.size(); ++i) {
        if (host[i] != '/') continue;
        std::string prefix = host.substr(0, i);
        struct stat info;
        if (stat(prefix.c_str(), &info) == 0) continue;
        // EEXIST is accepted because the folder may appear between the stat and the mkdir.
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return 0;
    }
    return 1;
}
