#include "engine/thread.h"

namespace {

// Lives on the starting thread's stack; the new thread touches it only until it signals ready.
struct StartBlock {
    int result;
    void* value;
    HANDLE ready;  // not owned: Start's event
    CNTThread* thread;  // not owned
};

}  // namespace

CNTThread::CNTThread() : stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CNTThread::~CNTThread() {
    // Subclasses stop their thread before their own fields go; this catches the plain base.
    StopAndWait();
    param_ = nullptr;
    threadId_ = 0;
}

int CNTThread::Start(void* value) {
    if (IsStarted() || !stopEvent_) return 0;
    KernelHandle ready(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!ready) return 0;
    ResetEvent(stopEvent_.get());
    threadHandle_.reset();
    threadId_ = 0;

    StartBlock block = {0, value, ready.get(), this};
    DWORD id = 0;
    threadHandle_.attach(CreateThread(nullptr, 0, &CNTThread::ThreadRoutine, &block, 0, &id));
    if (!threadHandle_) return 0;
    threadId_ = id;
    // The thread's end also releases the wait, so a thread that dies early cannot hang us.
    HANDLE waits[2] = {ready.get(), threadHandle_.get()};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return block.result;
}

DWORD WINAPI CNTThread::ThreadRoutine(void* data) {
    StartBlock* block = static_cast<StartBlock*>(data);
    if (!block || !block->ready || !block->thread) return 0;
    CNTThread* self = block->thread;
    void* value = block->value;
    self->param_ = value;
    int result = self->OnThreadInit(value);
    block->result = result;
    SetEvent(block->ready);
    // The block is gone from here on: it lived on the starting thread's stack.
    DWORD exitCode = 0;
    if (result) exitCode = static_cast<DWORD>(self->OnThreadRun(self->param_));
    self->OnThreadExit(self->param_);
    self->param_ = nullptr;
    return exitCode;
}

bool CNTThread::IsStarted() {
    return threadHandle_ && WaitForSingleObject(threadHandle_.get(), 0) == WAIT_TIMEOUT;
}

int CNTThread::Wait(DWORD milliseconds) {
    if (!threadHandle_) return 0;
    return WaitForSingleObject(threadHandle_.get(), milliseconds) != WAIT_FAILED;
}

int CNTThread::Terminate() {
    if (!IsStarted()) return 0;
    return TerminateThread(threadHandle_.get(), 0) ? 1 : 0;
}

void CNTThread::SetParam(void* value) { param_ = value; }
void** CNTThread::GetParamPtr() { return &param_; }

int CNTThread::QueryThreadId(DWORD* id) {
    if (!threadHandle_ || !id) return 0;
    *id = threadId_;
    return 1;
}

int CNTThread::QueryHandle(HANDLE* handle) {
    if (!threadHandle_ || !handle) return 0;
    *handle = threadHandle_.get();
    return 1;
}

DWORD CNTThread::GetProcessId() { return GetCurrentProcessId(); }
HANDLE CNTThread::GetProcess() { return GetCurrentProcess(); }

void CNTThread::RequestStop() {
    if (stopEvent_) SetEvent(stopEvent_.get());
}

bool CNTThread::StopRequested() const {
    return stopEvent_ && WaitForSingleObject(stopEvent_.get(), 0) == WAIT_OBJECT_0;
}

int CNTThread::OnThreadInit(void*) { return 1; }
int CNTThread::OnThreadRun(void*) { return 0; }
void CNTThread::OnThreadExit(void*) {}

void CNTThread::StopAndWait() {
    if (!threadHandle_) return;
    RequestStop();
    WaitForSingleObject(threadHandle_.get(), INFINITE);
}
