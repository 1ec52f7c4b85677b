// The thread object: Start hands back the initialisation result only after it ran on the new
// thread, the hooks' order, cooperative stop, and the handle staying usable after the end.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/thread.h"

namespace {

class ProbeThread : public CNTThread {
public:
    // Stopping here instead of in the base destructor matters, because the derived members the
    // hooks touch are already destroyed by the time the base destructor runs.
    ~ProbeThread() override { StopAndWait(); }

    int initResult = 1;
    int runResult = 7;
    bool loopUntilStopped = false;
    DWORD initThread = 0;
    // These fields are atomic because the hooks write them on the new thread while the test thread
    // reads them.
    std::atomic<bool> initFinished{false};
    std::atomic<int> runs{0};
    std::atomic<int> exits{0};
    void* runParam = nullptr;

protected:
    int OnThreadInit(void* value) override {
        initThread = GetCurrentThreadId();
        Sleep(50);  // a slow initialisation: Start must still wait for it
        // Sets the param to the argument plus one, so the test can tell that the run hook receives
        // what SetParam stored and not the argument given to Start.
        SetParam(static_cast<char*>(value) + 1);
        initFinished = true;
        return initResult;
    }
    int OnThreadRun(void* param) override {
        runParam = param;
        ++runs;
        while (loopUntilStopped && !StopRequested()) WaitForSingleObject(StopEvent(), INFINITE);
        return runResult;
    }
    void OnThreadExit(void*) override { ++exits; }
};

// The array has two chars so that g_value + 1 still points inside it.
char g_value[2];

TEST(CNTThread, StartReturnsTheInitResultAfterItRanOnTheNewThread) {
    ProbeThread thread;
    EXPECT_EQ(1, thread.Start(g_value));
    EXPECT_TRUE(thread.initFinished);
    EXPECT_NE(GetCurrentThreadId(), thread.initThread);
    thread.Wait(INFINITE);
    EXPECT_EQ(1, thread.runs);
    EXPECT_EQ(1, thread.exits);
    EXPECT_EQ(g_value + 1, thread.runParam) << "the run hook gets the param the init hook set";

    HANDLE handle = nullptr;
    ASSERT_EQ(1, thread.QueryHandle(&handle)) << "the handle stays with the object after the end";
    DWORD exitCode = 0;
    GetExitCodeThread(handle, &exitCode);
    // The thread's exit code is the run hook's return value, runResult.
    EXPECT_EQ(7u, exitCode);
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(1, thread.Wait(0));
}

TEST(CNTThread, ARefusingInitSkipsTheRunButNotTheExit) {
    ProbeThread thread;
    thread.initResult = 0;
    // When init returns 0, Start returns 0 and the thread's exit code becomes 0, while the exit
    // hook still runs.
    EXPECT_EQ(0, thread.Start(g_value));
    thread.Wait(INFINITE);
    EXPECT_EQ(0, thread.runs);
    EXPECT_EQ(1, thread.exits);
    HANDLE handle = nullptr;
    ASSERT_EQ(1, thread.QueryHandle(&handle));
    DWORD exitCode = 1;
    GetExitCodeThread(handle, &exitCode);
    EXPECT_EQ(0u, exitCode);
}

TEST(CNTThread, RunsOneThreadAtATimeAndStopsOnRequest) {
    ProbeThread thread;
    thread.loopUntilStopped = true;
    ASSERT_EQ(1, thread.Start(g_value));
    EXPECT_TRUE(thread.IsStarted());
    // A second Start while the thread runs returns 0 and leaves the running thread alone.
    EXPECT_EQ(0, thread.Start(g_value)) << "a second start while the thread runs";
    thread.RequestStop();
    EXPECT_EQ(1, thread.Wait(INFINITE));
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(1, thread.exits);

    // Once ended it can run again, with the stop request cleared.
    ASSERT_EQ(1, thread.Start(g_value));
    // Start clears any earlier stop request. Otherwise the loop would end at once and the test's
    // RequestStop would prove nothing.
    EXPECT_FALSE(thread.StopRequested());
    thread.RequestStop();
    thread.Wait(INFINITE);
    EXPECT_EQ(2, thread.runs);
}

TEST(CNTThread, WithoutThreadTheOperationsDoNothing) {
    ProbeThread thread;
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(0, thread.Wait(0));
    // Terminate, Wait and the two queries each return 0 when no thread was ever started.
    EXPECT_EQ(0, thread.Terminate());
    DWORD id = 0;
    HANDLE handle = nullptr;
    EXPECT_EQ(0, thread.QueryThreadId(&id));
    EXPECT_EQ(0, thread.QueryHandle(&handle));
}

TEST(CNTThread, DestroyingARunningObjectStopsAndWaits) {
    auto* thread = new ProbeThread();
    thread->loopUntilStopped = true;
    ASSERT_EQ(1, thread->Start(g_value));
    HANDLE handle = nullptr;
    ASSERT_EQ(1, thread->QueryHandle(&handle));
    HANDLE copy = nullptr;
    // Duplicates the handle so the test can still wait on the thread after delete has released the
    // object.
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    delete thread;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(copy, 0)) << "the thread has ended when delete returns";
    CloseHandle(copy);
}

}  // namespace
