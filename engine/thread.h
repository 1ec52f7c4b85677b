#pragma once
// A thread object: one native thread per Start, with hooks that run on that thread.
//
// Start blocks until OnThreadInit has run on the new thread and returns its result, so a
// caller can hand over data on its own stack: the hook copies what it needs before Start
// returns. A stop request is cooperative: the hooks look at StopRequested between units of
// work; nothing here ends a thread from outside except Terminate, which is a last resort.
//
// The native thread handle stays with the object until the object is destroyed (or started
// again after its thread ended), so Wait can be called at any time without racing the
// thread's end. A subclass whose hooks use its own fields must stop and wait for its thread in
// its destructor; StopAndWait does both.
#include <windows.h>

#include "base/handles.h"

class CNTThread {
public:
    CNTThread();
    virtual ~CNTThread();
    CNTThread(const CNTThread&) = delete;
    CNTThread& operator=(const CNTThread&) = delete;

    // Starts the thread and returns OnThreadInit's result, or 0 when no thread could be
    // started or one is still running.
    virtual int Start(void* value);
    // True while the thread runs.
    virtual bool IsStarted();
    // 0 without a thread; else 1 unless the wait itself failed (a time-out also gives 1).
    virtual int Wait(DWORD milliseconds);
    // Ends the thread at once. It may hold locks of the C runtime or the heap when it dies;
    // prefer RequestStop.
    virtual int Terminate();
    virtual void SetParam(void* value);
    virtual void** GetParamPtr();
    // 1 and the id / handle of the thread last started; 0 when none was started.
    virtual int QueryThreadId(DWORD* id);
    virtual int QueryHandle(HANDLE* handle);
    virtual DWORD GetProcessId();
    virtual HANDLE GetProcess();

    // Asks the thread to end; the hooks see it through StopRequested / StopEvent.
    void RequestStop();
    bool StopRequested() const;
    // Manual-reset event, signalled by RequestStop; may be waited on together with others.
    HANDLE StopEvent() const { return stopEvent_.get(); }

protected:
    // Hooks, run on the new thread. OnThreadInit gets Start's value; a zero result ends the
    // thread at once (OnThreadRun is skipped). OnThreadRun's result is the exit code.
    virtual int OnThreadInit(void* value);
    virtual int OnThreadRun(void* param);
    virtual void OnThreadExit(void* param);

    // For subclass destructors: asks the thread to end and waits until it has.
    void StopAndWait();

private:
    static DWORD WINAPI ThreadRoutine(void* block);

    void* param_ = nullptr;
    DWORD threadId_ = 0;
    KernelHandle threadHandle_;
    KernelHandle stopEvent_;
};
