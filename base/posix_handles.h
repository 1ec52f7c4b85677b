#pragma once
// The owning wrapper for a POSIX file descriptor, for the code that also builds on the build
// host (the package core). One close function, one type, as for the Windows handles.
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
