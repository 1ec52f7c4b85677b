// The driver: step order, the progress numbers around the steps, stopping at the first failure,
// the wait for the removed version's uninstaller.
#include <gtest/gtest.h>

#include "engine/filesystem/folders.h"
#include "engine/setup_thread.h"
#include "recorded_run_test.h"
#include "tests/support/test_paths.h"

namespace {

const std::vector<std::string> kAllSteps = {"extractPayload", "removePreviousInstall", "deployFiles",
                                            "writeConfigFiles", "writeRegistry", "createShortcuts",
                                            "writeUninstallEntry"};

std::vector<int> Range(int from, int to) {
    std::vector<int> values;
    for (int v = from; v <= to; ++v) values.push_back(v);
    return values;
}

class DriverTest : public RecordedRunTest {
protected:
    void SetUp() override {
        StartRecording(4096);
        options_.startMenuOption = 1;
        workFolder_ = ScratchFolder(L"zephyn-driver-test");
        ASSERT_FALSE(workFolder_.empty());
    }
    void TearDown() override {
        RecordedRunTest::TearDown();
        DeleteFolderWithContents(workFolder_.c_str());
    }

    int Run(const InstallSteps& steps, HANDLE stopEvent = nullptr) {
        counter_ = 0;
        int result = RunInstallStepsWith(steps, stopEvent, recorder_.window(), workFolder_.c_str(), &counter_, options_);
        recorder_.Drain();
        return result;
    }

    // Splits the progress values into the monitor's part (below 90) and the steps' part.
    void SplitProgress(std::vector<int>* monitor, std::vector<int>* steps) {
        for (int value : recorder_.ProgressValues()) (value < 90 && steps->empty() ? monitor : steps)->push_back(value);
    }

    std::wstring workFolder_;
    short counter_ = 0;
};

void ExpectMonitorPart(const std::vector<int>& monitor, bool endsWithLast) {
    for (size_t i = 1; i < monitor.size(); ++i) EXPECT_LE(monitor[i - 1], monitor[i]);
    for (int value : monitor) EXPECT_GE(value, 0);
    if (endsWithLast) {
        ASSERT_FALSE(monitor.empty());
        EXPECT_EQ(89, monitor.back());
    } else {
        for (int value : monitor) EXPECT_LT(value, 89);
    }
}

TEST_F(DriverTest, SuccessRunsEveryStepInOrderAndCountsTo100) {
    EXPECT_EQ(1, Run(RecordingSteps()));
    EXPECT_EQ(kAllSteps, CalledStepNames());
    std::vector<int> monitor, steps;
    SplitProgress(&monitor, &steps);
    ExpectMonitorPart(monitor, true);
    EXPECT_EQ(Range(90, 100), steps);
    EXPECT_EQ(100, counter_);

    // Every step gets the window, the shared counter and the options; the payload folder is
    // "<work>\app".
    for (const StepCall& call : g_calls) {
        EXPECT_EQ(recorder_.window(), call.window) << call.name;
        if (call.name == "extractPayload") continue;
        EXPECT_EQ(&counter_, call.counter) << call.name;
        EXPECT_EQ(1, call.options.startMenuOption) << call.name;
        EXPECT_STREQ(L"C:\\Corvane\\zephyn", call.options.installDir) << call.name;
    }
    for (const char* takesFolder : {"extractPayload", "removePreviousInstall", "deployFiles", "writeRegistry",
                                    "createShortcuts"})
        for (const StepCall& call : g_calls)
            if (call.name == takesFolder) EXPECT_EQ(workFolder_, call.workFolder) << call.name;
    EXPECT_TRUE(Exists(workFolder_ + L"\\app\\client.bin"));
}

struct FailureCase {
    const char* failingStep;
    std::vector<int> stepProgress;  // what follows the monitor's numbers
};

class DriverFailureTest : public DriverTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DriverFailureTest, StopsAtTheFailingStep) {
    const FailureCase& failure = GetParam();
    g_script.failAt = failure.failingStep;
    EXPECT_EQ(0, Run(RecordingSteps()));

    std::vector<std::string> expectedSteps;
    for (const std::string& name : kAllSteps) {
        expectedSteps.push_back(name);
        if (name == failure.failingStep) break;
    }
    EXPECT_EQ(expectedSteps, CalledStepNames());

    std::vector<int> monitor, steps;
    SplitProgress(&monitor, &steps);
    bool payloadFailed = std::string(failure.failingStep) == "extractPayload";
    ExpectMonitorPart(monitor, !payloadFailed);
    EXPECT_EQ(failure.stepProgress, steps);

    // The step's own report is the last thing the driver lets through: it posts nothing itself.
    std::wstring failedText(failure.failingStep, failure.failingStep + strlen(failure.failingStep));
    ASSERT_FALSE(recorder_.Lines().empty());
    EXPECT_EQ(L"3:" + failedText + L" failed", recorder_.Lines().back());
}

INSTANTIATE_TEST_SUITE_P(
    EachPosition, DriverFailureTest,
    ::testing::Values(FailureCase{"extractPayload", {}}, FailureCase{"removePreviousInstall", {}},
                      FailureCase{"deployFiles", {90}}, FailureCase{"writeConfigFiles", {90, 91, 92}},
                      FailureCase{"writeRegistry", Range(90, 96)}, FailureCase{"createShortcuts", Range(90, 98)},
                      FailureCase{"writeUninstallEntry", Range(90, 99)}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.failingStep); });

TEST_F(DriverTest, WithoutExpectedSizeNoMonitorRunsAndTheCounterEndsAt11) {
    product_.installSize = 0;
    EXPECT_EQ(1, Run(RecordingSteps()));
    EXPECT_EQ(Range(1, 11), recorder_.ProgressValues());
    EXPECT_EQ(11, counter_);
}

TEST_F(DriverTest, WithoutProductRecordNoMonitorRuns) {
    SetCurrentProductInfo(nullptr);
    EXPECT_EQ(1, Run(RecordingSteps()));
    EXPECT_EQ(Range(1, 11), recorder_.ProgressValues());
}

TEST_F(DriverTest, WithoutWindowNothingRuns) {
    counter_ = 0;
    EXPECT_EQ(0, RunInstallStepsWith(RecordingSteps(), nullptr, nullptr, workFolder_.c_str(), &counter_, options_));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(DriverTest, WaitsForTheUninstallerAndReleasesItsEvent) {
    HANDLE signalled = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    g_script.removalEvent = signalled;
    EXPECT_EQ(1, Run(RecordingSteps()));
    EXPECT_EQ(kAllSteps, CalledStepNames());
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(signalled, &flags)) << "the driver closes the event it took";
}

TEST_F(DriverTest, GoesOnWhenTheUninstallerNeverReportsBack) {
    g_script.removalEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(1, Run(RecordingSteps(10)));
    EXPECT_EQ(kAllSteps, CalledStepNames());
}

TEST_F(DriverTest, AStopRequestEndsTheWaitAndRunsNoFurtherStep) {
    g_script.removalEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_script.removalTaken = stop;  // the stop arrives while the driver waits
    EXPECT_EQ(0, Run(RecordingSteps(), stop));
    EXPECT_EQ((std::vector<std::string>{"extractPayload", "removePreviousInstall"}), CalledStepNames());
    CloseHandle(stop);
}

}  // namespace
