// The extraction monitor: 0 to 89 from the growth of a folder, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "engine/filesystem/folders.h"
#include "engine/monitor.h"
#include "notify_recorder.h"
#include "recording_steps.h"
#include "tests/support/test_paths.h"

namespace {

TEST(MonitorPercent, SharesOf89Truncated) {
    struct Case {
        unsigned long long size, expected;
        short percent;
    } cases[] = {
        {0, 1000, 0},       {11, 1000, 0},     {12, 1000, 1},  {500, 1000, 44},
        {999, 1000, 88},    {1000, 1000, 89},  {5000, 1000, 89}, {7, 0, 89},
        {1ull << 62, 1ull << 63, 44}, {(1ull << 40) - 1, 1ull << 40, 88},  // beyond 32 bits
        {147234501, 147234502, 88},
    };
    for (const Case& c : cases) EXPECT_EQ(c.percent, MonitorPercent(c.size, c.expected)) << c.size << "/" << c.expected;
}

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ScratchFolder(L"zephyn-monitor-test");
        ASSERT_FALSE(folder_.empty());
        record_ = MonitorRecord();
        wcscpy(record_.folder, folder_.c_str());
        record_.expectedSize = 1000;
        record_.counter = &counter_;
        record_.window = recorder_.window();
    }
    void TearDown() override { DeleteFolderWithContents(folder_.c_str()); }

    // Pumps until the monitor posted value.
    bool PumpUntilValue(int value) {
        return recorder_.PumpUntil([this, value] {
            std::vector<int> posted = recorder_.ProgressValues();
            return std::find(posted.begin(), posted.end(), value) != posted.end();
        });
    }

    std::wstring folder_;
    MonitorRecord record_;
    short counter_ = -1;
    NotifyRecorder recorder_;
};

TEST_F(MonitorTest, RefusesAnIncompleteRecord) {
    auto refuses = [this](void (*spoil)(MonitorRecord*)) {
        MonitorRecord record = record_;
        spoil(&record);
        CMonitThread monitor;
        int started = monitor.Start(&record);
        monitor.Wait(INFINITE);
        recorder_.Drain();
        return started == 0 && recorder_.ProgressValues().empty();
    };
    EXPECT_TRUE(refuses([](MonitorRecord* r) { r->folder[0] = L'\0'; }));
    EXPECT_TRUE(refuses([](MonitorRecord* r) { r->expectedSize = 0; }));
    EXPECT_TRUE(refuses([](MonitorRecord* r) { r->counter = nullptr; }));
    EXPECT_TRUE(refuses([](MonitorRecord* r) { r->window = nullptr; }));
    CMonitThread monitor;
    EXPECT_EQ(0, monitor.Start(nullptr));
}

TEST_F(MonitorTest, FollowsTheFolderUpTo89AndEnds) {
    CMonitThread monitor;
    ASSERT_EQ(1, monitor.Start(&record_));
    ASSERT_TRUE(PumpUntilValue(0));
    WriteFileOfSize(folder_ + L"\\half.bin", 500);
    ASSERT_TRUE(PumpUntilValue(44));
    WriteFileOfSize(folder_ + L"\\rest.bin", 500);
    ASSERT_TRUE(PumpUntilValue(89));
    monitor.Wait(INFINITE);
    EXPECT_FALSE(monitor.IsStarted());
    recorder_.Drain();

    std::vector<int> values = recorder_.ProgressValues();
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
    for (int value : values) EXPECT_TRUE(value == 0 || value == 44 || value == 89) << value;
    EXPECT_EQ(89, values.back());
    EXPECT_EQ(1, std::count(values.begin(), values.end(), 89));
    EXPECT_EQ(89, counter_);
}

// A probe stands in for the walk: the monitor follows what it reports, never the folder.
std::atomic<unsigned long long> g_probedSize{0};
int ScriptedProbe(const wchar_t*, unsigned long long* size) {
    *size = g_probedSize;
    return 1;
}

TEST_F(MonitorTest, FollowsItsProbeInsteadOfWalkingTheFolder) {
    DeleteFolderWithContents(folder_.c_str());  // a walk would fail at once and end with 89
    g_probedSize = 0;
    record_.probe = ScriptedProbe;
    CMonitThread monitor;
    ASSERT_EQ(1, monitor.Start(&record_));
    ASSERT_TRUE(PumpUntilValue(0));
    g_probedSize = 500;
    ASSERT_TRUE(PumpUntilValue(44));
    g_probedSize = 1000;
    ASSERT_TRUE(PumpUntilValue(89));
    monitor.Wait(INFINITE);
    recorder_.Drain();
    std::vector<int> values = recorder_.ProgressValues();
    for (int value : values) EXPECT_TRUE(value == 0 || value == 44 || value == 89) << value;
    EXPECT_EQ(89, values.back());
    EXPECT_EQ(89, counter_);
}

TEST_F(MonitorTest, EndsWith89WhenTheFolderCannotBeMeasured) {
    DeleteFolderWithContents(folder_.c_str());
    CMonitThread monitor;
    ASSERT_EQ(1, monitor.Start(&record_));
    monitor.Wait(INFINITE);
    recorder_.Drain();
    EXPECT_EQ(std::vector<int>{89}, recorder_.ProgressValues());
    EXPECT_EQ(89, counter_);
}

TEST_F(MonitorTest, StopsOnRequestWithOrWithoutTheFinal89) {
    // Finish: the folder is complete though it falls short of the expected size. Abandon:
    // unpacking failed and nothing more may arrive.
    struct Case {
        void (CMonitThread::*stop)();
        short last;
    } cases[] = {{&CMonitThread::Finish, 89}, {&CMonitThread::Abandon, 0}};
    for (const Case& c : cases) {
        counter_ = -1;
        NotifyRecorder recorder;
        record_.window = recorder.window();
        CMonitThread monitor;
        ASSERT_EQ(1, monitor.Start(&record_));
        ASSERT_TRUE(recorder.PumpUntil([&recorder] { return !recorder.ProgressValues().empty(); }));
        (monitor.*c.stop)();
        monitor.Wait(INFINITE);
        recorder.Drain();
        std::vector<int> values = recorder.ProgressValues();
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(c.last, values.back());
        EXPECT_EQ(c.last, counter_);
        for (size_t i = 0; i + 1 < values.size(); ++i) EXPECT_EQ(0, values[i]);
    }
}

}  // namespace
