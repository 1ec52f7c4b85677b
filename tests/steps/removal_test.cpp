// Removing an earlier installation in a fresh prefix, with a stand-in program copied under the
// names of the uninstallers and the sleeper under the name of a running client.
#include <gtest/gtest.h>

#include "engine/filesystem/folders.h"
#include "engine/notify.h"
#include "engine/removal.h"
#include "steps_support.h"
#include "tests/app/child_process.h"
#include "tests/engine_spine/notify_recorder.h"

namespace {

const wchar_t kEarlierKeyPlain[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{3F9B2D10-6C4E-4A85-B7D1-0E5C92A7F3B6}_is1";
const DWORD kGuardMs = 30000;  // a hang, not a speed check

std::wstring FakeProgram() { return ProgramFolder() + L"steps_fake_program.exe"; }

// Writes the earlier generation's uninstall key as its own 32-bit installer did, in the
// 32-bit view (or, with view64, in the 64-bit one).
void PlantEarlierKey(const std::wstring& uninstallString, bool view64 = false) {
    HKEY key = nullptr;
    REGSAM view = view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEarlierKeyPlain, 0, nullptr, 0,
                                             KEY_ALL_ACCESS | view, nullptr, &key, nullptr));
    RegSetValueExW(key, L"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(uninstallString.c_str()),
                   static_cast<DWORD>((uninstallString.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void RemoveEarlierKeys() {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kEarlierKeyPlain, KEY_WOW64_32KEY, 0);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kEarlierKeyPlain, KEY_WOW64_64KEY, 0);
}

void RegisterInstalledClient(const std::wstring& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\zephyn", 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegSetValueExW(key, L"work", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::wstring FromUtf8(const std::string& text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

struct Started {
    std::wstring program;
    std::wstring commandLine;
};

class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestProduct();
        record_ = FreshFolder(L"removal-record") + L"\\record.txt";
        SetEnvironmentVariableW(L"ZEPHYN_STEPS_RECORD", record_.c_str());
        DeleteRegTree(HKEY_CURRENT_USER, L"Software\\zephyn");
        RemoveEarlierKeys();
        CloseHandle(TakeRemovalEvent());
        work_ = FreshFolder(L"removal-work");
    }
    void TearDown() override {
        RemoveEarlierKeys();
        DeleteRegTree(HKEY_CURRENT_USER, L"Software\\zephyn");
        CloseHandle(TakeRemovalEvent());
    }

    // What the stand-in recorded so far, one entry per start.
    std::vector<Started> Starts() const {
        std::vector<Started> starts;
        std::string bytes = ReadBytes(record_);
        if (bytes == "<missing>") return starts;
        size_t begin = 0;
        for (size_t end; (end = bytes.find('\n', begin)) != std::string::npos; begin = end + 1) {
            std::wstring line = FromUtf8(bytes.substr(begin, end - begin));
            size_t bar = line.find(L'|');
            starts.push_back({line.substr(0, bar), line.substr(bar + 1)});
        }
        return starts;
    }
    bool AwaitStarts(size_t count) const {
        for (DWORD waited = 0; waited < kGuardMs; waited += 20) {
            if (Starts().size() >= count) return true;
            Sleep(20);
        }
        return false;
    }

    // A current-generation installation whose Uninstall.exe is the stand-in; runs the step.
    void RemoveInstalledClient(NotifyRecorder* recorder, short* counter) {
        std::wstring installed = FreshFolder(L"installed");
        ASSERT_TRUE(CopyFileW(FakeProgram().c_str(), (installed + L"\\Uninstall.exe").c_str(), FALSE));
        RegisterInstalledClient(installed);
        ASSERT_EQ(1, RemovePreviousInstall(recorder->window(), work_.c_str(), counter, MakeOptions(L"C:\\z", 1, 1)));
    }

    std::wstring record_;
    std::wstring work_;
};

}  // namespace

TEST_F(RemovalTest, NothingInstalledStartsNothingAndTicks) {
    NotifyRecorder recorder;
    short counter = 89;
    EXPECT_EQ(1, RemovePreviousInstall(recorder.window(), work_.c_str(), &counter, MakeOptions(L"C:\\z", 1, 1)));
    recorder.Drain();
    EXPECT_EQ((std::vector<std::wstring>{L"4:90"}), recorder.Lines());
    EXPECT_EQ(90, counter);
    EXPECT_EQ(nullptr, TakeRemovalEvent());
    EXPECT_EQ(0, RemoveEarlierGeneration());
    EXPECT_TRUE(ListFolder(work_).empty());
}

TEST_F(RemovalTest, CurrentGenerationRunsFromTheWorkFolderAndIsAwaited) {
    NotifyRecorder recorder;
    short counter = 89;
    RemoveInstalledClient(&recorder, &counter);
    EXPECT_EQ(90, counter);
    // What the driver does: take the event and wait; what the main window does: signal it
    // when the uninstaller reports back.
    HANDLE event = TakeRemovalEvent();
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(nullptr, TakeRemovalEvent());
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
    ASSERT_TRUE(recorder.PumpUntilCode(kNotifyUninstallDone));
    SignalRemovalEvent();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(event, 0));
    CloseHandle(event);
    SignalRemovalEvent();  // a second report finds nothing to signal

    ASSERT_TRUE(AwaitStarts(1));
    std::vector<Started> starts = Starts();
    ASSERT_EQ(1u, starts.size());
    EXPECT_EQ(work_ + L"\\Uninstall.exe", starts[0].program);
    wchar_t arguments[51];
    FormatUninstallerArguments(recorder.window(), arguments);
    std::wstring expectedEnd = arguments;  // " 0 <handle>"
    ASSERT_GE(starts[0].commandLine.size(), expectedEnd.size());
    EXPECT_EQ(expectedEnd, starts[0].commandLine.substr(starts[0].commandLine.size() - expectedEnd.size()));
}

TEST_F(RemovalTest, AnUninstallerThatReportsBeforeTheDriverWaitsIsNotMissed) {
    NotifyRecorder recorder;
    short counter = 89;
    RemoveInstalledClient(&recorder, &counter);
    ASSERT_TRUE(recorder.PumpUntilCode(kNotifyUninstallDone));
    SignalRemovalEvent();
    HANDLE event = TakeRemovalEvent();
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(event, 0));
    CloseHandle(event);
}

TEST_F(RemovalTest, NoUninstallerToStartMeansNoWait) {
    struct Case {
        const char* what;
        const char* uninstaller;  // null: no file
    } cases[] = {
        {"folder without Uninstall.exe", nullptr},
        {"Uninstall.exe that is no program", "not a program"},
    };
    for (const Case& c : cases) {
        std::wstring installed = FreshFolder(L"installed");
        if (c.uninstaller) WriteBytes(installed + L"\\Uninstall.exe", c.uninstaller);
        RegisterInstalledClient(installed);
        NotifyRecorder recorder;
        short counter = 89;
        EXPECT_EQ(1, RemovePreviousInstall(recorder.window(), work_.c_str(), &counter, MakeOptions(L"C:\\z", 1, 1)));
        recorder.Drain();
        EXPECT_EQ((std::vector<std::wstring>{L"4:90"}), recorder.Lines()) << c.what;
        EXPECT_EQ(nullptr, TakeRemovalEvent()) << c.what;
        SignalRemovalEvent();
        EXPECT_EQ(nullptr, TakeRemovalEvent()) << c.what;
    }
}

TEST_F(RemovalTest, EarlierGenerationEndsItsClientAndRunsItsUninstallerSilently) {
    std::wstring earlier = FreshFolder(L"earlier generation");
    ASSERT_TRUE(CopyFileW(FakeProgram().c_str(), (earlier + L"\\unins000.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(FakeProgram().c_str(), (earlier + L"\\elsewhere.exe").c_str(), FALSE));
    ASSERT_TRUE(PlaceSleeper(earlier + L"\\zephyn.exe"));
    HANDLE client = StartSleeper(earlier + L"\\zephyn.exe");
    ASSERT_NE(nullptr, client);
    PlantEarlierKey(L"\"" + earlier + L"\\unins000.exe\"");
    // The 64-bit view's key of the same name is not the earlier generation's.
    PlantEarlierKey(L"\"" + earlier + L"\\elsewhere.exe\"", true);

    EXPECT_EQ(1, RemoveEarlierGeneration());
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(client, kGuardMs));
    CloseHandle(client);
    ASSERT_TRUE(AwaitStarts(1));
    std::vector<Started> starts = Starts();
    ASSERT_EQ(1u, starts.size());
    EXPECT_EQ(earlier + L"\\unins000.exe", starts[0].program);
    EXPECT_NE(std::wstring::npos, starts[0].commandLine.find(L" /VERYSILENT"));
    EXPECT_EQ(nullptr, TakeRemovalEvent());
}

TEST_F(RemovalTest, EarlierGenerationWithoutQuotesStillUninstallsButEndsNothing) {
    std::wstring earlier = FreshFolder(L"earlier");
    ASSERT_TRUE(CopyFileW(FakeProgram().c_str(), (earlier + L"\\unins000.exe").c_str(), FALSE));
    ASSERT_TRUE(PlaceSleeper(earlier + L"\\zephyn.exe"));
    HANDLE client = StartSleeper(earlier + L"\\zephyn.exe");
    ASSERT_NE(nullptr, client);
    PlantEarlierKey(earlier + L"\\unins000.exe");

    NotifyRecorder recorder;
    short counter = 89;
    EXPECT_EQ(1, RemovePreviousInstall(recorder.window(), work_.c_str(), &counter, MakeOptions(L"C:\\z", 1, 1)));
    ASSERT_TRUE(AwaitStarts(1));
    std::vector<Started> starts = Starts();
    EXPECT_EQ(earlier + L"\\unins000.exe", starts[0].program);
    EXPECT_NE(std::wstring::npos, starts[0].commandLine.find(L" /VERYSILENT"));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(client, 0));
    TerminateProcess(client, 0);
    WaitForSingleObject(client, kGuardMs);
    CloseHandle(client);
    EXPECT_EQ(90, counter);
}
