#pragma once
// Owning wrappers for POSIX resources, for the code that also builds on the build
// host (the package core and the payload tool). One close function, one type, as for the
// Windows handles.
#include <dirent.h>
#include <stddef.h>
#include <sys/mman.h>
#include <unistd.h>

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    void attach(int fd) {
        reset();
        fd_ = fd;
    }
    int detach() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset() {
        if (valid()) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// A folder being read with readdir; released with closedir (which also closes the descriptor
// it was opened from with fdopendir).
class DirectoryStream {
public:
    DirectoryStream() = default;
    explicit DirectoryStream(DIR* dir) : dir_(dir) {}
    ~DirectoryStream() { reset(); }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    DIR* get() const { return dir_; }
    explicit operator bool() const { return dir_ != nullptr; }
    void reset() {
        if (dir_) ::closedir(dir_);
        dir_ = nullptr;
    }

private:
    DIR* dir_ = nullptr;
};

// A read-only mapping made with mmap; released with munmap.
class MappedRegion {
public:
    MappedRegion() = default;
    MappedRegion(void* address, size_t size) : address_(address), size_(size) {}
    ~MappedRegion() { reset(); }
    MappedRegion(const MappedRegion&) = delete;
    MappedRegion& operator=(const MappedRegion&) = delete;

    const void* get() const { return address_; }
    bool valid() const { return address_ != nullptr; }
    void attach(void* address, size_t size) {
        reset();
        address_ = address;
        size_ = size;
    }
    void reset() {
        if (address_) ::munmap(address_, size_);
        address_ = nullptr;
        size_ = 0;
    }

private:
    void* address_ = nullptr;
    size_t size_ = 0;
};
