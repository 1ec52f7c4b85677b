#pragma once
// Scopes for movable global memory and the clipboard that trades in it.
#include <windows.h>

// A global memory block locked for access; unlocked on scope exit.
class GlobalMemoryLock {
public:
    explicit GlobalMemoryLock(HGLOBAL block) : block_(block), data_(block ? ::GlobalLock(block) : nullptr) {}
    ~GlobalMemoryLock() {
        if (data_) ::GlobalUnlock(block_);
    }
    GlobalMemoryLock(const GlobalMemoryLock&) = delete;
    GlobalMemoryLock& operator=(const GlobalMemoryLock&) = delete;
    void* data() const { return data_; }

private:
    HGLOBAL block_;  // not owned
    void* data_;
};

// The clipboard, open for one operation; closed on every way out.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (open_) ::CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};
