#include "toolkit_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Coords(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// GDI+ for every test of this program, as the application starts it for the installer.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&token_, &input, nullptr));
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

::testing::Environment* const gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace

// ---- window ----

int RecordingWindow::CreateDefault() {
    return Create(nullptr, nullptr, L"toolkit test", 0, 0, 460, 400, WS_POPUP, 0, nullptr,
                  nullptr, nullptr, nullptr);
}

LRESULT RecordingWindow::OnCreate(WPARAM, LPARAM) { return createResult; }

int RecordingWindow::OnMouseMove(int, int x, int y) {
    log_->push_back("window:move" + Coords(x, y));
    return 0;
}
int RecordingWindow::OnMouseWheel(int, int delta, int, int) {
    log_->push_back("window:wheel" + std::to_string(delta));
    return 0;
}
int RecordingWindow::OnMouseLeave() {
    log_->push_back("window:leave");
    return 0;
}
int RecordingWindow::OnLButtonDown(int, int x, int y) {
    log_->push_back("window:down" + Coords(x, y));
    return 1;
}
int RecordingWindow::OnLButtonUp(int, int x, int y) {
    log_->push_back("window:up" + Coords(x, y));
    return 1;
}
int RecordingWindow::OnKeyDown(WPARAM wParam, LPARAM) {
    log_->push_back("window:key" + std::to_string(wParam));
    return 0;
}

// ---- page ----

void RecordingPage::Record(const std::string& event) { log_->push_back(name_ + ":" + event); }

int RecordingPage::OnCreate() {
    Record("create");
    return createResult;
}
int RecordingPage::OnMouseEnter() {
    Record("enter");
    return 0;
}
int RecordingPage::OnMouseMove(int, int x, int y) {
    Record("move" + Coords(x, y));
    return 0;
}
int RecordingPage::OnMouseWheel(int, int delta, int, int) {
    Record("wheel" + std::to_string(delta));
    return 0;
}
int RecordingPage::OnMouseLeave() {
    Record("leave");
    return 0;
}
int RecordingPage::OnLButtonDown(int, int x, int y) {
    Record("down" + Coords(x, y));
    return consumeClicks;
}
int RecordingPage::OnLButtonUp(int, int x, int y) {
    Record("up" + Coords(x, y));
    return consumeClicks;
}
int RecordingPage::OnKeyDown(WPARAM wParam, LPARAM) {
    Record("key" + std::to_string(wParam));
    return consumeKeys;
}
int RecordingPage::OnPaint(UIGraphics*, int x, int y, int, int) {
    Record("paint" + Coords(x, y));
    return 1;
}
int RecordingPage::OnDestroy() {
    Record("destroy");
    return 1;
}

// ---- control ----

void RecordingControl::Record(const std::string& event) { log_->push_back(name_ + ":" + event); }

int RecordingControl::CreateAt(CUIView* page, int x, int y, int width, int height) {
    return Create(page, 1, x, y, width, height, 1, 1, 0, nullptr);
}

int RecordingControl::OnMouseEnter() {
    Record("enter");
    return consumeEnter;
}
int RecordingControl::OnMouseMove(int, int x, int y) {
    Record("move" + Coords(x, y));
    return 0;
}
int RecordingControl::OnMouseWheel(int, int delta, int, int) {
    Record("wheel" + std::to_string(delta));
    return 0;
}
int RecordingControl::OnMouseLeave() {
    Record("leave");
    return 0;
}
int RecordingControl::OnLButtonDown(int, int x, int y) {
    Record("down" + Coords(x, y));
    return consumeClicks;
}
int RecordingControl::OnLButtonUp(int, int x, int y) {
    Record("up" + Coords(x, y));
    return consumeClicks;
}
int RecordingControl::OnSetFocus(int x, int y, int, int) {
    Record("setfocus" + Coords(x, y));
    focused = 1;
    return 1;
}
int RecordingControl::OnKillFocus() {
    Record("killfocus");
    focused = 0;
    return 1;
}
int RecordingControl::OnKeyDown(WPARAM wParam, LPARAM) {
    Record("key" + std::to_string(wParam));
    return consumeKeys;
}
int RecordingControl::OnPaint(UIGraphics*, int x, int y, int, int) {
    Record("paint" + Coords(x, y));
    return 1;
}

// ---- messages ----

void DrainMessages() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE); ++i) {
    }
}

bool NeedsRepaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }
