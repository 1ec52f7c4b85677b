// The main window's reactions: page creation, window sizes, the worker's reports, closing.
#include "page_test_support.h"

#include <process.h>

#include "engine/notify.h"
#include "pages/end_view.h"
#include "pages/error_view.h"
#include "pages/input_view.h"
#include "pages/setup_view.h"
#include "pages/show_view.h"
#include "ui/button.h"
#include "ui/progress.h"
#include "ui/text.h"

namespace {

int MinimizeX(CMainWnd& window) {
    int x = -1, y = -1;
    window.GetBannerPage()->GetMinimizeButton()->GetPosition(&x, &y);
    return x;
}

int CloseVisible(CMainWnd& window) {
    int visible = 0;
    window.GetBannerPage()->GetCloseButton()->IsVisible(&visible);
    return visible;
}

std::wstring StatusText(CMainWnd& window) {
    return window.GetProgressPage()->GetStatusText()->GetText();
}

InstallOptions Options(const wchar_t* folder, int launch = 1) {
    InstallOptions options = {};
    options.startMenuOption = 1;
    options.taskbarOption = 0;
    options.launchOption = launch;
    wcscpy(options.installDir, folder);
    return options;
}

class MainWndTest : public PageTest {
protected:
    // Confirms options and makes the progress page, as the input page does.
    void StartInstalling() {
        ASSERT_TRUE(window.StoreInstallOptions(Options(L"C:\\Corvane\\zephyn")));
        ASSERT_TRUE(window.CreateProgressPage());
        window.DestroyErrorStrip();
        window.DestroyInputPage();
    }
    LRESULT Notify(WPARAM code, LPARAM value = 0) {
        return SendMessageW(Handle(), WM_SETUP_NOTIFY, code, value);
    }
    bool CloseFromAnotherThread(HWND hwnd);
};

}  // namespace

TEST_F(MainWndTest, CreationMakesBannerInputPageAndHiddenStrip) {
    OpenMainWindow();
    ASSERT_NE(nullptr, window.GetBannerPage());
    ASSERT_NE(nullptr, window.GetInputPage());
    ASSERT_NE(nullptr, window.GetErrorStrip());
    EXPECT_EQ(nullptr, window.GetProgressPage());
    EXPECT_EQ(nullptr, window.GetFinishPage());
    EXPECT_FALSE(window.GetErrorStrip()->IsShown());
    EXPECT_TRUE(window.GetInputPage()->IsShown());
    EXPECT_EQ(460, WindowSize().cx);
    EXPECT_EQ(400, WindowSize().cy);
    EXPECT_EQ(396, MinimizeX(window));
    EXPECT_TRUE(CloseVisible(window));
    EXPECT_STREQ(L"2.2", window.GetBannerPage()->GetVersionText()->GetText());
    InstallOptions options = {};
    EXPECT_EQ(0, window.GetInstallOptions(&options));
    // Each page exists once.
    EXPECT_EQ(0, window.CreateBannerPage());
    EXPECT_EQ(0, window.CreateErrorStrip());
    EXPECT_EQ(0, window.CreateInputPage());
}

TEST_F(MainWndTest, NoVersionNumberWithoutApplication) {
    SetCurrentProductInfo(nullptr);
    OpenMainWindow();
    ASSERT_NE(nullptr, window.GetBannerPage());
    EXPECT_EQ(nullptr, window.GetBannerPage()->GetVersionText());
}

TEST_F(MainWndTest, ErrorStripGrowsAndShrinksTheWindow) {
    OpenMainWindow();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(1, window.ShowErrorStrip());
        EXPECT_TRUE(window.GetErrorStrip()->IsShown());
        EXPECT_EQ(420, WindowSize().cy);
    }
    // The strip's own icon hides it.
    Click(14, 406);
    EXPECT_FALSE(window.GetErrorStrip()->IsShown());
    EXPECT_EQ(400, WindowSize().cy);
    EXPECT_EQ(1, window.HideErrorStrip());
    EXPECT_EQ(400, WindowSize().cy);
    EXPECT_EQ(0, window.drags);

    EXPECT_EQ(1, window.DestroyErrorStrip());
    EXPECT_EQ(0, window.DestroyErrorStrip());
    EXPECT_EQ(0, window.ShowErrorStrip());
    EXPECT_EQ(0, window.HideErrorStrip());
}

TEST_F(MainWndTest, StoredOptionsNeedAFolder) {
    OpenMainWindow();
    InstallOptions empty = Options(L"");
    EXPECT_EQ(0, window.StoreInstallOptions(empty));
    InstallOptions stored = {};
    EXPECT_EQ(0, window.GetInstallOptions(&stored));
    ASSERT_EQ(1, window.StoreInstallOptions(Options(L"D:\\zephyn", 0)));
    ASSERT_EQ(1, window.GetInstallOptions(&stored));
    EXPECT_STREQ(L"D:\\zephyn", stored.installDir);
    EXPECT_EQ(1, stored.startMenuOption);
    EXPECT_EQ(0, stored.taskbarOption);
    EXPECT_EQ(0, stored.launchOption);
}

TEST_F(MainWndTest, ProgressPageStartsTheWorkerAndHidesClose) {
    OpenMainWindow();
    StartInstalling();
    EXPECT_EQ(350, WindowSize().cy);
    ASSERT_NE(nullptr, window.GetProgressPage());
    EXPECT_EQ(nullptr, window.GetInputPage());
    EXPECT_EQ(nullptr, window.GetErrorStrip());
    EXPECT_EQ(1, host.calls);
    EXPECT_STREQ(L"C:\\Corvane\\zephyn", host.options.installDir);
    EXPECT_EQ(Handle(), host.window);
    EXPECT_TRUE(window.IsInstalling());
    EXPECT_EQ(428, MinimizeX(window));
    EXPECT_FALSE(CloseVisible(window));
    EXPECT_EQ(0, window.CreateProgressPage());
    EXPECT_EQ(1, host.calls);
}

TEST_F(MainWndTest, WorkerThatCannotStartGivesTheCloseButtonBack) {
    host.result = 0;
    OpenMainWindow();
    StartInstalling();
    ASSERT_NE(nullptr, window.GetProgressPage());
    EXPECT_FALSE(window.IsInstalling());
    EXPECT_EQ(396, MinimizeX(window));
    EXPECT_TRUE(CloseVisible(window));
    EXPECT_STREQ(L"", StatusText(window).c_str());
    EXPECT_EQ(0u, window.GetProgressPage()->GetProgressBar()->GetPos());
}

TEST_F(MainWndTest, StatusTextsReachOnlyAnExistingProgressPage) {
    OpenMainWindow();
    // Before the installation: dropped (and the posted copy released).
    PostStatusText(Handle(), L"early");
    COPYDATASTRUCT data = {0, 12, const_cast<wchar_t*>(L"early")};
    SendMessageW(Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    Pump();
    StartInstalling();
    EXPECT_STREQ(L"", StatusText(window).c_str());

    PostStatusText(Handle(), L"正在解压");
    Pump();
    EXPECT_STREQ(L"正在解压", StatusText(window).c_str());
    SendStatusText(Handle(), L"copy");
    EXPECT_STREQ(L"copy", StatusText(window).c_str());
    // Without data or without text nothing changes.
    COPYDATASTRUCT none = {0, 0, nullptr};
    SendMessageW(Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&none));
    SendMessageW(Handle(), WM_COPYDATA, 0, 0);
    Notify(kNotifyStatusText, 0);
    EXPECT_STREQ(L"copy", StatusText(window).c_str());
    // An unterminated text is read only as far as the message says.
    wchar_t unterminated[4] = {L'a', L'b', L'c', L'd'};
    COPYDATASTRUCT cut = {0, 3 * sizeof(wchar_t), unterminated};
    SendMessageW(Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cut));
    EXPECT_STREQ(L"abc", StatusText(window).c_str());
}

TEST_F(MainWndTest, ProgressValuesMoveTheBar) {
    OpenMainWindow();
    StartInstalling();
    CUIProgress* bar = window.GetProgressPage()->GetProgressBar();
    const struct { LPARAM value; unsigned pos; } cases[] = {
        {0, 0}, {42, 42}, {89, 89}, {100, 100}, {0x10000 | 57, 57}, {-1, 0}, {250, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, Notify(kNotifyProgress, c.value));
        EXPECT_EQ(c.pos, bar->GetPos()) << c.value;
    }
}

TEST_F(MainWndTest, FailureReportsGiveTheCloseButtonBackOnce) {
    for (WPARAM code : {kNotifyStepFailed, kNotifyFailure}) {
        OpenMainWindow();
        StartInstalling();
        SendStatusText(Handle(), L"failed text");
        EXPECT_EQ(0, Notify(code));
        EXPECT_EQ(396, MinimizeX(window));
        EXPECT_TRUE(CloseVisible(window));
        EXPECT_FALSE(window.IsInstalling());
        EXPECT_STREQ(L"failed text", StatusText(window).c_str());
        EXPECT_EQ(0, Notify(code));
        EXPECT_EQ(396, MinimizeX(window));
        // The code the installer never sends hides it again.
        EXPECT_EQ(0, Notify(kNotifyHideCloseButton));
        EXPECT_EQ(428, MinimizeX(window));
        EXPECT_FALSE(CloseVisible(window));
        // The next round makes the window anew on the same object.
        window.DestroyNativeWindow();
        Pump();
    }
}

TEST_F(MainWndTest, SuccessShowsTheFinishPage) {
    OpenMainWindow();
    StartInstalling();
    Notify(kNotifyProgress, 100);
    EXPECT_EQ(0, Notify(kNotifySuccess));
    EXPECT_EQ(nullptr, window.GetProgressPage());
    ASSERT_NE(nullptr, window.GetFinishPage());
    EXPECT_EQ(350, WindowSize().cy);
    EXPECT_EQ(396, MinimizeX(window));
    EXPECT_TRUE(CloseVisible(window));
    EXPECT_FALSE(window.IsInstalling());
    // Late reports find no progress page.
    PostStatusText(Handle(), L"late");
    Notify(kNotifyProgress, 5);
    Pump();
    EXPECT_EQ(0, Notify(kNotifySuccess));
}

TEST_F(MainWndTest, UnknownCodesAreIgnored) {
    OpenMainWindow();
    StartInstalling();
    for (WPARAM code : {0u, 9u, 100u, 0xFFFFFFFFu}) EXPECT_EQ(0, Notify(code, 77));
    EXPECT_EQ(0u, window.GetProgressPage()->GetProgressBar()->GetPos());
    EXPECT_FALSE(CloseVisible(window));
    // A status text pointer the worker did not post leaves the line as it is.
    PostStatusText(Handle(), L"failed text");
    Pump();
    static const wchar_t kForeign[] = L"not posted";
    EXPECT_EQ(0, Notify(kNotifyStatusText, reinterpret_cast<LPARAM>(kForeign)));
    EXPECT_EQ(0, Notify(kNotifyStatusText, 0));
    EXPECT_STREQ(L"failed text", StatusText(window).c_str());
}

TEST_F(MainWndTest, CloseRequestIsRefusedWhileTheWorkerRuns) {
    OpenMainWindow();
    StartInstalling();
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
    PostMessageW(Handle(), WM_CLOSE, 0, 0);
    SendMessageW(Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(Pump());
    ASSERT_TRUE(IsWindow(Handle()));
    EXPECT_NE(nullptr, window.GetProgressPage());
    // Once the worker has reported the end, a close request closes.
    Notify(kNotifyFailure);
    HWND hwnd = Handle();
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(Pump());
}

TEST_F(MainWndTest, CloseRequestClosesBeforeTheInstallation) {
    OpenMainWindow();
    HWND hwnd = Handle();
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(nullptr, window.GetBannerPage());
    EXPECT_EQ(nullptr, window.GetInputPage());
    EXPECT_EQ(nullptr, window.GetErrorStrip());
    EXPECT_TRUE(Pump());
}

namespace {
unsigned __stdcall SendDestroy(void* hwnd) {
    SendMessageW(static_cast<HWND>(hwnd), WM_DESTROY, 0, 0);
    return 0;
}
}  // namespace

TEST_F(MainWndTest, DestroyMessagesFromOutsideDoNotTearDownTheWindow) {
    OpenMainWindow(true);
    StartInstalling();
    // Sent from another thread: the window pumps while it waits for the sender.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, SendDestroy, Handle(), 0, nullptr));
    ASSERT_NE(nullptr, thread);
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump();
    CloseHandle(thread);
    // Posted, and sent on the window's own thread while it is on screen.
    PostMessageW(Handle(), WM_DESTROY, 0, 0);
    EXPECT_FALSE(Pump());
    SendMessageW(Handle(), WM_DESTROY, 0, 0);
    EXPECT_FALSE(Pump());
    EXPECT_NE(nullptr, window.GetProgressPage());
    EXPECT_NE(nullptr, window.GetBannerPage());
}

namespace {
// As another program's close request arrives: sent, with the window pumping while it waits.
unsigned __stdcall SendClose(void* hwnd) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(static_cast<HWND>(hwnd), WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &result);
    return 0;
}
}  // namespace

// Sends WM_CLOSE from another thread; true when the quit message came while it was handled.
bool MainWndTest::CloseFromAnotherThread(HWND hwnd) {
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, SendClose, hwnd, 0, nullptr));
    if (!thread) return false;
    bool quit = false;
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) quit |= Pump();
    CloseHandle(thread);
    return Pump() || quit;
}

TEST_F(MainWndTest, CloseFromAnotherThreadClosesOnTheInputPageAndIsRefusedWhileInstalling) {
    OpenMainWindow(true);
    HWND hwnd = Handle();
    EXPECT_TRUE(CloseFromAnotherThread(hwnd)) << "the message loop ends";
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(nullptr, window.GetInputPage());
    EXPECT_EQ(nullptr, window.GetBannerPage());

    OpenMainWindow(true);
    StartInstalling();
    hwnd = Handle();
    EXPECT_FALSE(CloseFromAnotherThread(hwnd));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_NE(nullptr, window.GetProgressPage());
}

TEST_F(MainWndTest, RealDestructionRemovesEveryPageAndEndsTheLoop) {
    OpenMainWindow();
    StartInstalling();
    Notify(kNotifySuccess);
    window.DestroyNativeWindow();
    EXPECT_EQ(nullptr, window.GetFinishPage());
    EXPECT_EQ(nullptr, window.GetBannerPage());
    EXPECT_EQ(nullptr, window.GetHandle());
    EXPECT_TRUE(Pump());
}

TEST_F(MainWndTest, BannerButtonsMinimiseAndClose) {
    OpenMainWindow();
    Click(412, 10);
    EXPECT_TRUE(IsIconic(Handle()));
    ShowWindow(Handle(), SW_RESTORE);
    Pump();
    HWND hwnd = Handle();
    Click(444, 10);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(Pump());
    EXPECT_EQ(0, window.drags);
}

TEST_F(MainWndTest, ClicksNobodyTakesDragTheWindow) {
    OpenMainWindow();
    Click(100, 100);  // the banner picture
    Click(200, 380);  // the empty bottom of the input page
    EXPECT_EQ(2, window.drags);
    Click(200, 262);  // the edit takes its click
    Click(36, 301);   // and so does a check box
    EXPECT_EQ(2, window.drags);
}
