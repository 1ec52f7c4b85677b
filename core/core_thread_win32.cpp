/*
 * Maps the core's semaphore and thread onto Win32 kernel objects held in KernelHandle. Each class
 * keeps its state in a heap-allocated Native made by Create or Start, so Wait and Release need
 * Create to have run first. The thread's Native also carries the routine and argument that Run
 * reads on the new thread.
 */
#include "core/core_thread.h"

#include <windows.h>

#include <new>

#include "base/handles.h"

struct CCoreSemaphore::Native {
    KernelHandle semaphore;
};

CCoreSemaphore::CCoreSemaphore() = default;
CCoreSemaphore::~CCoreSemaphore() = default;

int CCoreSemaphore::Create(int initial, int maximum) {
    native_.reset(new (std::nothrow) Native);
    if (!native_) return 0;
    // Unlike the POSIX seam, the kernel enforces maximum: a release that would raise the count
    // past it leaves the count unchanged.
    native_->semaphore.attach(CreateSemaphoreW(nullptr, initial, maximum, nullptr));
    return native_->semaphore.valid();
}

void CCoreSemaphore::Wait() { WaitForSingleObject(native_->semaphore.get(), INFINITE); }
void CCoreSemaphore::Release() { ReleaseSemaphore(native_->semaphore.get(), 1, nullptr); }

struct CCoreThread::Native {
    KernelHandle thread;
    Routine routine;
    void* argument;

    static DWORD WINAPI Run(void* self) {
        Native* native = static_cast<Native*>(self);
        native->routine(native->argument);
        return 0;
    }
};

CCoreThread::CCoreThread() = default;
CCoreThread::~CCoreThread() { Join(); }

int CCoreThread::Start(Routine routine, void* argument) {
    if (Started() || !routine) return 0;
    // The new thread receives Native as its argument, so Native must outlive the thread. Join
    // waits before resetting it, and the destructor joins.
    native_.reset(new (std::nothrow) Native);
    if (!native_) return 0;
    native_->routine = routine;
    native_->argument = argument;
    native_->thread.attach(CreateThread(nullptr, 0, &Native::Run, native_.get(), 0, nullptr));
    if (native_->thread.valid()) return 1;
    // Dropping Native on failure keeps Started false, so Start can be tried again.
    native_.reset();
    return 0;
}

bool CCoreThread::Started() const { return native_ && native_->thread.valid(); }

void CCoreThread::Join() {
    if (!Started()) return;
    // The wait returns once Run has returned. Resetting native_ afterwards makes Started false, so
    // a later Start can run.
    WaitForSingleObject(native_->thread.get(), INFINITE);
    native_.reset();
}
