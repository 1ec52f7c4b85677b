#pragma once
// A real toolkit window with one page holding one edit, driven by window messages as the
// platform would deliver them. The page is the edit's handler and counts what it hears.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/edit.h"
#include "ui/view.h"
#include "ui/window.h"

// Where the edit sits: as on the input page, 310 x 24 at (85, 20) with margins 5, 4, 5, 4, so
// the text area is 300 pixels wide and starts at client (90, 24).
const int kPageX = 0, kPageY = 0;
const int kEditX = 85, kEditY = 20, kEditWidth = 310, kEditHeight = 24;
const int kMarginX = 5, kMarginY = 4;
const int kAreaLeft = kPageX + kEditX + kMarginX;
const int kAreaTop = kPageY + kEditY + kMarginY;
const int kAreaWidth = kEditWidth - 2 * kMarginX;

class EditPage : public CUIView, public CUIEditHandler {
public:
    int OnCreate() override { return edit.Create(this, 202, kEditX, kEditY, kEditWidth, kEditHeight, 1, 1, 0, &style); }
    int OnDestroy() override {
        edit.Destroy();
        return 1;
    }
    int OnTextChanged(CUIEdit*) override {
        ++changes;
        return 0;
    }
    int OnEnter(CUIEdit*) override {
        ++enters;
        return enterResult;
    }

    EditStyle style;
    CUIEdit edit;
    int changes = 0;
    int enters = 0;
    int enterResult = 1;
};

class EditWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Creates the window and the page; style adjustments go into page.style before this.
    void Open();
    void TearDown() override;

    HWND hwnd() { return window.GetHandle(); }
    CUIEdit& edit() { return page.edit; }
    std::wstring Text() { return edit().Text(); }
    std::wstring Shown() { return edit().GetShownText(); }

    // Input as the platform sends it, in client coordinates. The toolkit marks the page and
    // then the control hovered on two moves, and clicks reach only hovered controls.
    void MoveTo(int x, int y);
    void Click(int x, int y);
    void DoubleClick(int x, int y);
    void Char(wchar_t c);
    void Type(const wchar_t* text);
    void Key(UINT virtualKey);

    // Width of a run of characters in the edit's font, measured independently of the edit.
    int Width(const std::wstring& text);
    POINT CaretPos();
    // The window that shows this thread's caret; null when there is none.
    HWND CaretWindow();
    // Whether the thread's caret is shown (not hidden).
    bool CaretShown();

    static ULONG_PTR gdiplusToken;
    HFONT font = nullptr;
    CUIWindow window;
    EditPage page;
};

// The clipboard as another program would use it: plain CF_TEXT bytes.
void PutClipboardBytes(HWND owner, const std::string& bytes);
std::string ClipboardBytes(HWND owner);
std::string ToCodePage(UINT codePage, const std::wstring& text);
