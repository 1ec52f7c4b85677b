#pragma once
// What the package core needs from the platform to overlap decoding with writing: one thread
// it starts and joins, and counting semaphores to hand buffers back and forth. The installer
// uses core_thread_win32.cpp; the build host's tools and the fuzzer use core_thread_posix.cpp.
#include <memory>

class CCoreSemaphore {
public:
    CCoreSemaphore();
    ~CCoreSemaphore();
    CCoreSemaphore(const CCoreSemaphore&) = delete;
    CCoreSemaphore& operator=(const CCoreSemaphore&) = delete;

    // 1 when the semaphore exists with count initial (at most maximum).
    int Create(int initial, int maximum);
    void Wait();
    void Release();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

class CCoreThread {
public:
    typedef void (*Routine)(void* argument);

    CCoreThread();
    // Joins a thread still running: its routine may use what its starter owns.
    ~CCoreThread();
    CCoreThread(const CCoreThread&) = delete;
    CCoreThread& operator=(const CCoreThread&) = delete;

    // 1 when routine(argument) now runs on a new thread.
    int Start(Routine routine, void* argument);
    bool Started() const;
    // Waits for the routine to return; does nothing without a started thread.
    void Join();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};
