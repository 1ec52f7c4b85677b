// Creation, binding and the window's own operations.
#include <gtest/gtest.h>

#include <wchar.h>

#include "toolkit_support.h"

namespace {

TEST(WindowCreate, SecondCreateFailsAndAFailedCreationLeavesTheObjectReusable) {
    EventLog log;
    RecordingWindow window(&log);
    window.createResult = -1;  // OnCreate refuses: the platform destroys the new window
    EXPECT_FALSE(window.CreateDefault());
    EXPECT_EQ(nullptr, window.GetHandle());

    window.createResult = 0;
    ASSERT_TRUE(window.CreateDefault());
    HWND first = window.GetHandle();
    EXPECT_TRUE(IsWindow(first));
    EXPECT_FALSE(window.CreateDefault());
    EXPECT_EQ(first, window.GetHandle());
    window.DestroyNativeWindow();
}

TEST(WindowCreate, EachWindowRegistersAClassNamedByAGuid) {
    EventLog log;
    RecordingWindow a(&log), b(&log);
    ASSERT_TRUE(a.CreateDefault());
    ASSERT_TRUE(b.CreateDefault());
    wchar_t nameA[260] = L"", nameB[260] = L"";
    EXPECT_EQ(38, a.GetClassName(nameA, 260));
    EXPECT_EQ(38, b.GetClassName(nameB, 260));
    EXPECT_EQ(L'{', nameA[0]);
    EXPECT_EQ(L'}', nameA[37]);
    EXPECT_STRNE(nameA, nameB);
    DWORD classStyle = 0;
    EXPECT_TRUE(a.GetClassStyle(&classStyle));
    EXPECT_EQ(static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS), classStyle);
    HBRUSH brush = nullptr;
    EXPECT_TRUE(a.GetBackgroundBrush(&brush));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), brush);
    a.DestroyNativeWindow();
    b.DestroyNativeWindow();
}

// Every Create registers a class of its own; once its window is gone, the next Create or the
// object's end unregisters it, so that a long run does not pile up classes.
TEST(WindowCreate, AClassDoesNotOutliveItsWindow) {
    EventLog log;
    wchar_t first[260] = L"", second[260] = L"";
    WNDCLASSEXW info = {sizeof info};
    {
        RecordingWindow window(&log);
        ASSERT_TRUE(window.CreateDefault());
        window.GetClassName(first, 260);
        window.DestroyNativeWindow();
        ASSERT_TRUE(window.CreateDefault());
        window.GetClassName(second, 260);
        EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), first, &info)) << "the first window's class went with the second Create";
        EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), second, &info));
        window.DestroyNativeWindow();
    }
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), second, &info)) << "the last class went with the object";
}

TEST(WindowCreate, DestroyingTheNativeWindowUnbindsTheObject) {
    EventLog log;
    RecordingWindow window(&log);
    ASSERT_TRUE(window.CreateDefault());
    HWND handle = window.GetHandle();
    EXPECT_TRUE(window.DestroyNativeWindow());
    EXPECT_FALSE(IsWindow(handle));
    // No stale handle: the object behaves as never created, and may be created again.
    EXPECT_EQ(nullptr, window.GetHandle());
    EXPECT_FALSE(window.SetText(L"x"));
    EXPECT_TRUE(window.CreateDefault());
    window.DestroyNativeWindow();
}

TEST(WindowOps, WithoutANativeWindowEverythingReturnsZero) {
    EventLog log;
    RecordingWindow window(&log);
    int x = 7, y = 7;
    RecordingPage page("page", &log);
    EXPECT_FALSE(window.Show());
    EXPECT_FALSE(window.SetSize(10, 10));
    EXPECT_FALSE(window.GetPosition(&x, &y));
    EXPECT_FALSE(window.Center());
    EXPECT_FALSE(window.AddView(&page, 1));
    EXPECT_FALSE(window.SetFocusControl(nullptr));
    EXPECT_FALSE(page.Create(&window, 1, 1, 0, 0, 0, 0, 10, 10));
    EXPECT_EQ(7, x);
}

TEST(WindowOps, SizeTextAndCentring) {
    EventLog log;
    RecordingWindow window(&log);
    ASSERT_TRUE(window.CreateDefault());
    int width = 0, height = 0;
    EXPECT_TRUE(window.GetSize(&width, &height));
    EXPECT_EQ(460, width);
    EXPECT_EQ(400, height);

    EXPECT_TRUE(window.SetSize(460, 350));
    EXPECT_TRUE(window.GetSize(&width, &height));
    EXPECT_EQ(350, height);

    EXPECT_TRUE(window.Center());
    int x = 0, y = 0;
    EXPECT_TRUE(window.GetPosition(&x, &y));
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 460) / 2, x);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 350) / 2, y);

    wchar_t title[64];
    EXPECT_TRUE(window.SetText(L"澄溪视联安装"));
    EXPECT_EQ(6, window.GetText(title, 64));
    EXPECT_STREQ(L"澄溪视联安装", title);
    EXPECT_EQ(0, window.GetText(nullptr, 64));
    window.DestroyNativeWindow();
}

}  // namespace

namespace {

// Answers the messages of the handler table with recognisable results.
class AnsweringWindow : public CUIWindow {
public:
    LRESULT OnSetupNotify(WPARAM wParam, LPARAM lParam) override { return 1000 + wParam; }
    LRESULT OnCopyData(WPARAM, LPARAM) override { return 74; }
    LRESULT OnUICustom(WPARAM, LPARAM) override { return 0x800A; }
    LRESULT OnClose(WPARAM, LPARAM) override {
        closes++;
        return 5;
    }
    int closes = 0;
};

TEST(WindowDispatch, HandlerTableMessagesReachTheirHandlersAndReturnTheirResults) {
    AnsweringWindow window;
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"t", 0, 0, 100, 100, WS_POPUP, 0, nullptr,
                              nullptr, nullptr, nullptr));
    HWND hwnd = window.GetHandle();
    EXPECT_EQ(1007, SendMessageW(hwnd, 32788, 7, 0));
    COPYDATASTRUCT data = {};
    EXPECT_EQ(74, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(0x800A, SendMessageW(hwnd, 32778, 0, 0));
    EXPECT_EQ(5, SendMessageW(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(1, window.closes);
    EXPECT_TRUE(IsWindow(hwnd));  // the override kept the platform from destroying it
    window.DestroyNativeWindow();
}

}  // namespace
