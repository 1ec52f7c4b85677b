// The package core's thread seam on the build host.
#include "core/core_thread.h"

#include <errno.h>
#include <pthread.h>
#include <semaphore.h>

#include <new>

struct CCoreSemaphore::Native {
    sem_t semaphore;
    bool created = false;
    ~Native() {
        if (created) sem_destroy(&semaphore);
    }
};

CCoreSemaphore::CCoreSemaphore() = default;
CCoreSemaphore::~CCoreSemaphore() = default;

// POSIX semaphores have no maximum; the core never releases beyond the count it created.
int CCoreSemaphore::Create(int initial, int) {
    native_.reset(new (std::nothrow) Native);
    if (!native_ || initial < 0) return 0;
    native_->created = sem_init(&native_->semaphore, 0, static_cast<unsigned>(initial)) == 0;
    return native_->created;
}

void CCoreSemaphore::Wait() {
    // A signal handler (the fuzzer's, a profiler's) may interrupt the wait; it is not a wake-up.
    while (sem_wait(&native_->semaphore) != 0 && errno == EINTR) {
    }
}

void CCoreSemaphore::Release() { sem_post(&native_->semaphore); }

struct CCoreThread::Native {
    pthread_t thread;
    Routine routine;
    void* argument;

    static void* Run(void* self) {
        Native* native = static_cast<Native*>(self);
        native->routine(native->argument);
        return nullptr;
    }
};

CCoreThread::CCoreThread() = default;
CCoreThread::~CCoreThread() { Join(); }

int CCoreThread::Start(Routine routine, void* argument) {
    if (Started() || !routine) return 0;
    native_.reset(new (std::nothrow) Native);
    if (!native_) return 0;
    native_->routine = routine;
    native_->argument = argument;
    if (pthread_create(&native_->thread, nullptr, &Native::Run, native_.get()) == 0) return 1;
    native_.reset();
    return 0;
}

bool CCoreThread::Started() const { return native_ != nullptr; }

void CCoreThread::Join() {
    if (!Started()) return;
    pthread_join(native_->thread, nullptr);
    native_.reset();
}
