#include "engine/monitor.h"

#include <new>

#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/notify.h"

namespace {
// Pause between two measurements. A walk of the whole unpacked tree is costly, so it is done
// seldom; a count kept by the unpacking can be read often, for a bar that moves by every percent.
const DWORD kWalkIntervalMs = 70;
const DWORD kProbeIntervalMs = 25;

int Measure(const MonitorRecord& record, unsigned long long* size) {
    return record.probe ? record.probe(record.folder, size) : GetFolderSize(record.folder, size);
}
}  // namespace

short MonitorPercent(unsigned long long size, unsigned long long expected) {
    if (expected == 0 || size >= expected) return kMonitorLastPercent;
    double share = static_cast<double>(size) / static_cast<double>(expected);
    return static_cast<short>(share * kMonitorLastPercent);
}

CMonitThread::~CMonitThread() {
    Abandon();
    Wait(INFINITE);
}

void CMonitThread::Finish() { RequestStop(); }

void CMonitThread::Abandon() {
    abandoned_ = true;
    RequestStop();
}

int CMonitThread::OnThreadInit(void* value) {
    const MonitorRecord* given = static_cast<const MonitorRecord*>(value);
    if (!given || IsEmptyText(given->folder) || given->expectedSize == 0 || !given->counter || !given->window)
        return 0;
    record_.reset(new (std::nothrow) MonitorRecord(*given));
    if (!record_) return 0;
    abandoned_ = false;
    SetParam(record_.get());
    return 1;
}

int CMonitThread::OnThreadRun(void* param) {
    MonitorRecord* record = static_cast<MonitorRecord*>(param);
    const DWORD interval = record->probe ? kProbeIntervalMs : kWalkIntervalMs;
    unsigned long long size = 0;
    bool measured = Measure(*record, &size) != 0;
    while (measured && size < record->expectedSize && !StopRequested()) {
        short percent = MonitorPercent(size, record->expectedSize);
        *record->counter = percent;
        PostProgress(record->window, percent);
        measured = Measure(*record, &size) != 0;
        if (WaitForSingleObject(StopEvent(), interval) == WAIT_OBJECT_0) break;
    }
    if (abandoned_) return 0;
    *record->counter = kMonitorLastPercent;
    PostProgress(record->window, kMonitorLastPercent);
    return 0;
}

void CMonitThread::OnThreadExit(void*) {
    record_.reset();
}
