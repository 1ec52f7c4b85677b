#pragma once
// The extraction monitor: turns the growth of the folder the payload is unpacked into into
// progress 0 to 89 while the payload step runs.
#include <windows.h>

#include <atomic>
#include <memory>

#include "engine/progress_shares.h"
#include "engine/thread.h"

// Tells how many bytes the folder holds so far; 1 when it could tell.
typedef int (*FolderSizeProbe)(const wchar_t* folder, unsigned long long* size);

struct MonitorRecord {
    wchar_t folder[MAX_PATH];         // the folder whose contents are measured
    unsigned long long expectedSize;  // bytes the folder holds when unpacking is done
    short* counter;                   // not owned: the worker's progress counter
    HWND window;                      // not owned: the main window
    // How the folder is measured; null walks it (GetFolderSize). The unpacking counts what it
    // writes, which costs nothing to read, where a walk of the whole tree costs more than
    // unpacking a percent of it.
    FolderSizeProbe probe;
};

// The last value the monitor posts; the steps after unpacking count on from here.
const short kMonitorLastPercent = kProgressShares.extraction;

// The progress for size bytes of expected: the share of kMonitorLastPercent, truncated;
// kMonitorLastPercent once size has reached expected (or nothing is expected).
short MonitorPercent(unsigned long long size, unsigned long long expected);

class CMonitThread : public CNTThread {
public:
    CMonitThread() = default;
    ~CMonitThread() override;

    // Stops measuring and posts the final 89: the folder is complete.
    void Finish();
    // Stops measuring and posts nothing more: unpacking failed.
    void Abandon();

protected:
    // Refuses a record without folder, expected size, counter or window.
    int OnThreadInit(void* value) override;
    int OnThreadRun(void* param) override;
    void OnThreadExit(void* param) override;

private:
    std::unique_ptr<MonitorRecord> record_;
    std::atomic<bool> abandoned_{false};
};
