// The sample client's programs keep the contracts the installer and the other tests rely on:
// Uninstall.exe removes what is listed and reports back, the launcher logs how it was
// started, and every program ends on WM_CLOSE.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "engine/notify.h"
#include "tests/app/child_process.h"
#include "tests/engine_spine/notify_recorder.h"
#include "tests/payload/package_builder.h"

namespace {

const DWORD kGuardMs = 30000;  // a hang guard, not a speed check

std::wstring ClientProgram(const wchar_t* name) { return ProgramFolder() + L"sample\\client\\" + name; }

// Closing the window ends the program with exit code 0.
void ExpectEndsOnClose(HANDLE process, const wchar_t* className) {
    HWND window = WaitForWindow(process, className);
    ASSERT_TRUE(window) << "no window of class " << testing::PrintToString(std::wstring(className));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process, kGuardMs), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(code, 0u);
}

TEST(SampleProgramsTest, LauncherLogsItsCommandLineAndFolderThenEndsOnClose) {
    TempFolder temp;
    std::wstring installed = temp / L"zephyn\\";
    std::wstring folder = temp / L"working folder";
    ASSERT_TRUE(CreateDirectoryW(installed.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring launcher = installed + L"qxlauncher.exe";
    ASSERT_TRUE(CopyFileW(ClientProgram(L"zephyn\\qxlauncher.exe").c_str(), launcher.c_str(), FALSE));

    KernelHandle process(StartProgram(launcher, L"--meeting 123 \"会议 室\"", folder));
    ASSERT_TRUE(process);
    ExpectEndsOnClose(process.get(), L"QxLauncherSampleWindow");

    Bytes log = ReadBytes(installed + L"qxlauncher.log");
    wchar_t line[1024];
    int length = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(log.data()), static_cast<int>(log.size()),
                                     line, 1023);
    line[length > 0 ? length : 0] = L'\0';
    EXPECT_EQ(std::wstring(line), L"\"" + launcher + L"\" --meeting 123 \"会议 室\"\t" + folder + L"\r\n");
}

TEST(SampleProgramsTest, OtherProgramsRunHiddenUntilClosed) {
    KernelHandle process(StartProgram(ClientProgram(L"zephyn\\zephyn.exe"), L""));
    ASSERT_TRUE(process);
    HWND window = WaitForWindow(process.get(), L"ZephynSampleProgram");
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsWindowVisible(window));
    ExpectEndsOnClose(process.get(), L"ZephynSampleProgram");
}

// The machine-wide configuration folder the installed client and its uninstaller share.
std::wstring ConfigureFolder() {
    wchar_t data[MAX_PATH];
    SHGetSpecialFolderPathW(nullptr, data, CSIDL_COMMON_APPDATA, FALSE);
    std::wstring folder = std::wstring(data) + L"\\zephyn\\configure\\";
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

class UninstallTest : public testing::Test {
protected:
    void SetUp() override {
        configure_ = ConfigureFolder();
        DeleteFileW((configure_ + L"info.ini").c_str());
        DeleteFileW((configure_ + L"itemConfigure.ini").c_str());
        const wchar_t* items[][2] = {{L"qxlauncher.exe", L"1"}, {L"Uninstall.exe", L"1"}, {L"locales", L"0"},
                                     {L"zh-CN.pak", L"1"},      {L"plugins", L"0"},      {L"a.dat", L"1"},
                                     {L"kept-kind.txt", L"0"}};
        for (auto& item : items)
            WritePrivateProfileStringW(L"ITEM", item[0], item[1], (configure_ + L"itemConfigure.ini").c_str());
    }

    void MakeInstalledClient(const std::wstring& folder) {
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* sub : {L"locales", L"plugins"}) CreateDirectoryW((folder + sub).c_str(), nullptr);
        for (const wchar_t* file : {L"qxlauncher.exe", L"Uninstall.exe", L"qxlauncher.log", L"locales\\zh-CN.pak",
                                    L"locales\\user.pak", L"plugins\\a.dat", L"kept-kind.txt"})
            WriteBytes(folder + file, Bytes{'x'});
    }

    // Runs a copy of Uninstall.exe from a work folder as the installer does and returns what
    // the window received.
    std::vector<std::wstring> RunUninstaller(const TempFolder& temp) {
        std::wstring work = temp / L"{work}\\";
        CreateDirectoryW(work.c_str(), nullptr);
        std::wstring copy = work + L"Uninstall.exe";
        EXPECT_TRUE(CopyFileW(ClientProgram(L"zephyn\\Uninstall.exe").c_str(), copy.c_str(), FALSE));
        NotifyRecorder recorder;
        std::wstring arguments = L"0 " + std::to_wstring(static_cast<long>(reinterpret_cast<INT_PTR>(recorder.window())));
        KernelHandle process(StartProgram(copy, arguments, work));
        EXPECT_TRUE(process);
        EXPECT_TRUE(recorder.PumpUntilCode(kNotifyUninstallDone));
        EXPECT_EQ(WaitForSingleObject(process.get(), kGuardMs), WAIT_OBJECT_0);
        return recorder.Lines();
    }

    std::wstring configure_;
};

TEST_F(UninstallTest, RemovesTheListedItemsAndReportsBack) {
    TempFolder temp;
    std::wstring installed = temp / L"Corvane\\zephyn\\";
    CreateDirectoryW((temp / L"Corvane").c_str(), nullptr);
    MakeInstalledClient(installed);
    std::wstring work = installed.substr(0, installed.size() - 1);
    WritePrivateProfileStringW(L"Path", L"work", work.c_str(), (configure_ + L"info.ini").c_str());

    EXPECT_EQ(RunUninstaller(temp), std::vector<std::wstring>{L"1"});
    // What the client wrote later stays, and so does the folder holding it; a name listed
    // with the other kind is left alone.
    EXPECT_EQ(ListTree(installed),
              (std::vector<std::wstring>{L"kept-kind.txt", L"locales\\", L"locales\\user.pak", L"qxlauncher.log"}));
}

// Without a plausible program folder nothing is removed, but the installer still hears back.
TEST_F(UninstallTest, RemovesNothingWithoutAProgramFolder) {
    const wchar_t* works[] = {L"", L"C:\\", L"zephyn", L"C:\\x\\..\\.."};
    for (const wchar_t* work : works) {
        TempFolder temp;
        std::wstring bystander = L"C:\\qxlauncher.exe";
        WriteBytes(bystander, Bytes{'b'});
        WritePrivateProfileStringW(L"Path", L"work", work, (configure_ + L"info.ini").c_str());
        EXPECT_EQ(RunUninstaller(temp), std::vector<std::wstring>{L"1"}) << testing::PrintToString(std::wstring(work));
        EXPECT_EQ(ReadBytes(bystander), Bytes{'b'}) << testing::PrintToString(std::wstring(work));
        DeleteFileW(bystander.c_str());
    }
}

}  // namespace
