// The installer as a process: its exit codes on the ways it can end.
#include <gtest/gtest.h>

#include "child_process.h"

namespace {

TEST(Installer, ASecondInstanceEndsWith0AndClosingTheWindowEndsWith0) {
    std::wstring setup = ProgramFolder() + L"ZephynSetup.exe";
    HANDLE first = StartProgram(setup, L"");
    ASSERT_TRUE(first);
    HWND window = WaitForWindow(first);
    ASSERT_TRUE(window);
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(L"澄溪视联安装", title);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(460, rect.right - rect.left);
    EXPECT_EQ(400, rect.bottom - rect.top);

    HANDLE second = StartProgram(setup, L"");
    DWORD code = 1;
    EXPECT_TRUE(WaitForExit(second, &code));
    EXPECT_EQ(0u, code) << "the second instance ends silently";
    EXPECT_TRUE(IsRunning(first)) << "without touching the first";

    PostMessageW(window, WM_CLOSE, 0, 0);
    code = 1;
    EXPECT_TRUE(WaitForExit(first, &code));
    EXPECT_EQ(0u, code) << "the main window's quit code";
    if (IsRunning(first)) TerminateProcess(first, 1);
    CloseHandle(first);
    CloseHandle(second);
}

// A close sent from another program while the window is handling nothing else: the platform
// destroys the window inside that sent message, and the process must still end and free the
// single-instance mutex for the next start.
TEST(Installer, ACloseSentFromAnotherProgramEndsTheInstallerWith0) {
    std::wstring setup = ProgramFolder() + L"ZephynSetup.exe";
    for (int round = 0; round < 2; ++round) {
        HANDLE process = StartProgram(setup, L"");
        ASSERT_TRUE(process);
        HWND window = WaitForWindow(process);
        ASSERT_TRUE(window) << "round " << round << ": the installer shows its window";
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &result);
        DWORD code = 1;
        EXPECT_TRUE(WaitForExit(process, &code)) << "round " << round;
        EXPECT_EQ(0u, code);
        if (IsRunning(process)) TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

TEST(Installer, AMissingProductStringEndsWithMinus1) {
    HANDLE setup = StartProgram(ProgramFolder() + L"app_setup_without_url.exe", L"");
    ASSERT_TRUE(setup);
    DWORD code = 0;
    EXPECT_TRUE(WaitForExit(setup, &code));
    EXPECT_EQ(static_cast<DWORD>(-1), code);
    CloseHandle(setup);
}

}  // namespace
