#pragma once
// A real main window for the page tests: created as the application creates it, with GDI+
// running and a product record in place, and helpers that feed it input the way the platform
// does (moves before clicks, since the toolkit marks hover only on moves).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/install_host.h"
#include "engine/options.h"
#include "engine/product.h"
#include "pages/main_wnd.h"

// Records what the progress page hands to StartInstall.
class FakeInstallHost : public CInstallHost {
public:
    int StartInstall(const StartRecord* record) override;
    int result = 1;
    int calls = 0;
    InstallOptions options = {};
    HWND window = nullptr;
};

// The main window with its drag replaced by a count: the platform's move loop would wait for
// a real mouse button.
class TestMainWnd : public CMainWnd {
public:
    int OnLButtonDown(int keys, int x, int y) override {
        ++drags;
        return 1;
    }
    int drags = 0;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window as the application does (460 x 400, centred), shown only when asked:
    // the platform takes seconds to destroy a shown window on a display without a window
    // manager.
    void OpenMainWindow(bool show = false);
    HWND Handle() { return window.GetHandle(); }
    // Window size from the platform.
    SIZE WindowSize();
    // Dispatches pending messages; true when the quit message was among them.
    bool Pump();
    // Moves onto the client point, then presses and releases the left button there.
    void Click(int x, int y);
    void Type(const std::wstring& text);
    std::wstring EditText();

    TestMainWnd window;
    FakeInstallHost host;
    ProductInfo product = {};
    ULONG_PTR gdiplusToken = 0;
};
