// The install worker: its start record, the work folder, and the report at the end.
#include <gtest/gtest.h>

#include <wctype.h>

#include "engine/notify.h"
#include "tests/app/child_process.h"
#include "engine/setup_thread.h"
#include "recorded_run_test.h"
#include "tests/support/test_paths.h"

namespace {

// Expects 38 characters: a '{', then hex groups of 8, 4, 4, 4 and 12 separated by dashes at
// indexes 9, 14, 19 and 24, then a '}'.
bool IsBracedGuid(const std::wstring& name) {
    if (name.size() != 38 || name.front() != L'{' || name.back() != L'}') return false;
    for (size_t i = 1; i < 37; ++i) {
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? name[i] != L'-' : !iswxdigit(name[i])) return false;
    }
    return true;
}

class WorkerTest : public RecordedRunTest {
protected:
    void SetUp() override {
        // The 2048 payload bytes match the product's install size, as StartRecording requires.
        StartRecording(2048);
        options_.taskbarOption = 1;
        steps_ = RecordingSteps();
    }

    // The record points at the fixture's own options and window, and the worker copies the options
    // when it starts.
    StartRecord Record() { return {&options_, recorder_.window()}; }

    InstallSteps steps_;
};

TEST_F(WorkerTest, RefusesAStartRecordWithoutOptionsOrWindow) {
    CSetupThread worker(steps_);
    StartRecord noOptions = {nullptr, recorder_.window()};
    StartRecord noWindow = {&options_, nullptr};
    // A null record, null options or a null window each make Start return 0, and no step runs.
    EXPECT_EQ(0, worker.Start(nullptr));
    EXPECT_EQ(0, worker.Start(&noOptions));
    EXPECT_EQ(0, worker.Start(&noWindow));
    worker.Wait(INFINITE);
    EXPECT_TRUE(g_calls.empty());
}

struct OutcomeCase {
    const char* failAt;
    WPARAM endCode;
};

class WorkerOutcomeTest : public WorkerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WorkerOutcomeTest, RemovesItsWorkFolderBeforeReportingTheEnd) {
    g_script.failAt = GetParam().failAt;
    CSetupThread worker(steps_);
    StartRecord record = Record();
    ASSERT_EQ(1, worker.Start(&record));
    // The worker has its own copy: what the window changes afterwards does not reach the steps.
    wcscpy(options_.installDir, L"D:\\changed");
    ASSERT_TRUE(recorder_.PumpUntilCode(GetParam().endCode));
    worker.Wait(INFINITE);

    ASSERT_FALSE(g_calls.empty());
    // The first call is the payload step, and it always receives the work folder.
    std::wstring workFolder = g_calls.front().workFolder;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The work folder must begin with the temporary path, and its remainder must be a braced GUID.
    ASSERT_EQ(0u, workFolder.find(temp));
    EXPECT_TRUE(IsBracedGuid(workFolder.substr(wcslen(temp)))) << workFolder;
    EXPECT_FALSE(Exists(workFolder)) << "gone, read-only contents included, when the end is reported";
    for (const StepCall& call : g_calls)
        if (call.name != "extractPayload") EXPECT_STREQ(L"C:\\Corvane\\zephyn", call.options.installDir);

    std::vector<std::wstring> lines = recorder_.Lines();
    EXPECT_EQ(std::to_wstring(GetParam().endCode), lines.back()) << "the end report comes last";
    // The end code must be reported exactly once, not once per failure path.
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), lines.back()));
}

// Covers a clean run, a failure in a middle step and a failure at the very first step.
INSTANTIATE_TEST_SUITE_P(BothOutcomes, WorkerOutcomeTest,
                         ::testing::Values(OutcomeCase{"", kNotifySuccess}, OutcomeCase{"writeConfigFiles", kNotifyFailure},
                                           OutcomeCase{"extractPayload", kNotifyFailure}));

TEST_F(WorkerTest, AFailingConfigStepReportsUpTo92ThenItsTextThenFailure) {
    g_script.failAt = "writeConfigFiles";
    CSetupThread worker(steps_);
    StartRecord record = Record();
    ASSERT_EQ(1, worker.Start(&record));
    ASSERT_TRUE(recorder_.PumpUntilCode(kNotifyFailure));
    std::vector<std::wstring> lines = recorder_.Lines();
    ASSERT_GE(lines.size(), 5u);
    std::vector<std::wstring> tail(lines.end() - 5, lines.end());
    // Checks the last five lines: the progress reports from 90 to 92 made by the remove and deploy
    // steps, the config step's failure text, and then the failure end code.
    EXPECT_EQ((std::vector<std::wstring>{L"4:90", L"4:91", L"4:92", L"3:writeConfigFiles failed", L"8"}), tail);
}

TEST_F(WorkerTest, AWorkFolderThatCannotBeMadeStillEndsWithFailure) {
    wchar_t tmp[MAX_PATH] = L"", temp[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH);
    GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
    // Pointing TMP and TEMP at a nested folder that does not exist leaves GetTempPath with a
    // folder that cannot hold the work folder, and the probe confirms that MakeWorkFolder then
    // returns 0.
    SetEnvironmentVariableW(L"TMP", L"C:\\zephyn-missing\\deeper\\");
    SetEnvironmentVariableW(L"TEMP", L"C:\\zephyn-missing\\deeper\\");
    wchar_t probe[MAX_PATH];
    EXPECT_EQ(0, MakeWorkFolder(probe));
    {
        // The worker is scoped so that it is destroyed, and its thread finished, before the
        // environment is restored.
        CSetupThread worker(steps_);
        StartRecord record = Record();
        ASSERT_EQ(1, worker.Start(&record));
        EXPECT_TRUE(recorder_.PumpUntilCode(kNotifyFailure));
    }
    // A saved value that was empty means the variable was unset, so it is removed instead of being
    // set to an empty string.
    SetEnvironmentVariableW(L"TMP", tmp[0] ? tmp : nullptr);
    SetEnvironmentVariableW(L"TEMP", temp[0] ? temp : nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(WorkerTest, DestroyingTheWorkerStopsItBeforeTheNextStep) {
    // The worker waits for an uninstaller that never reports back; the application goes away.
    g_script.removalEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_script.removalTaken = taken;
    auto* worker = new CSetupThread(steps_);
    StartRecord record = Record();
    ASSERT_EQ(1, worker->Start(&record));
    // Waiting until the driver has taken the event puts the worker inside the removal wait when it
    // is deleted, with a 60 second limit.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(taken, 60000));
    delete worker;
    CloseHandle(taken);

    // Only the first two steps ran, so the deletion stopped the worker before the deploy step.
    EXPECT_EQ((std::vector<std::string>{"extractPayload", "removePreviousInstall"}), CalledStepNames());
    EXPECT_FALSE(Exists(g_calls.front().workFolder));
    recorder_.Drain();
    EXPECT_TRUE(recorder_.HasCode(kNotifyFailure));
}

// The work folder lies in the user's temporary folder, whose children the user may rename. At
// every point between the steps another process tries to rename it and its "app" folder, as the
// user would to put a tree of their own in their place.
std::vector<std::wstring> g_probeRefusals;
int g_probeRuns = 0;

void ProbeRenames(const std::wstring& workFolder) {
    ++g_probeRuns;
    std::wstring app = workFolder + L"\\app";
    HANDLE probe = StartProgram(ProgramFolder() + L"\\rename_probe.exe",
                                L"\"" + workFolder + L"\" \"" + app + L"\"");
    // Starts at 99, so a probe that could not be launched counts as a rename.
    DWORD moved = 99;
    if (probe) {
        WaitForExit(probe, &moved);
        CloseHandle(probe);
    }
    // Any non-zero exit code means at least one of the two folders could be renamed.
    if (moved != 0) g_probeRefusals.push_back(workFolder + L": " + std::to_wstring(moved) + L" renamed");
}

TEST_F(WorkerTest, NoOtherProcessCanRenameTheWorkFolderOrItsFoldersBetweenTheSteps) {
    g_probeRefusals.clear();
    g_probeRuns = 0;
    g_script.beforeStep = &ProbeRenames;
    // A small payload keeps the payload step cheap, because each probe launches a process.
    g_script.payloadBytes = 64;
    CSetupThread worker(steps_);
    StartRecord record = Record();
    ASSERT_EQ(1, worker.Start(&record));
    ASSERT_TRUE(recorder_.PumpUntilCode(kNotifySuccess));
    worker.Wait(INFINITE);
    // The config and uninstall-entry steps get no work folder, so they never run the hook.
    EXPECT_EQ(5, g_probeRuns) << "extract, remove, deploy, registry, shortcuts";
    EXPECT_TRUE(g_probeRefusals.empty()) << g_probeRefusals.front();
    EXPECT_FALSE(Exists(g_calls.front().workFolder)) << "removed through what was held";
}

TEST(MakeWorkFolder, MakesAnEmptyGuidFolderInTheTemporaryFolder) {
    wchar_t first[MAX_PATH], second[MAX_PATH];
    ASSERT_EQ(1, MakeWorkFolder(first));
    ASSERT_EQ(1, MakeWorkFolder(second));
    // Two calls give two different folders.
    EXPECT_STRNE(first, second);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(0, wcsncmp(first, temp, wcslen(temp)));
    EXPECT_TRUE(IsBracedGuid(first + wcslen(temp)));
    // Masking with both bits checks that the path is a folder and that it is not read-only.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(first) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
    RemoveDirectoryW(first);
    RemoveDirectoryW(second);
}

}  // namespace
