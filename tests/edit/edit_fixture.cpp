/*
 * GDI+ is started once per suite, and Open builds a hidden popup window holding the page and its
 * edit. The input helpers send mouse, character and key messages straight to that window. Width
 * and the caret readers measure through the platform, not through the edit. The clipboard helpers
 * read and write plain CF_TEXT bytes.
 */
#include "tests/edit/edit_fixture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <vector>

#include "tests/ui/scene_support.h"

// GdiplusStartup fills this token, and TearDownTestSuite hands it back to GdiplusShutdown.
ULONG_PTR EditWindowTest::gdiplusToken = 0;

void EditWindowTest::SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr));
}

void EditWindowTest::TearDownTestSuite() { Gdiplus::GdiplusShutdown(gdiplusToken); }

void EditWindowTest::Open() {
    // Aliasing off, so that drawn text has exactly the colour it was drawn in.
    font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    ASSERT_NE(nullptr, font);
    // page.style must be complete before page.Create, because OnCreate passes &style to
    // edit.Create. The margins 5 and 4 are the ones the kArea constants assume.
    page.style.font = font;
    page.style.margins = RECT{kMarginX, kMarginY, kMarginX, kMarginY};
    page.style.handler = &page;
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"edit", 0, 0, 460, 170, WS_POPUP, 0, nullptr,
                              nullptr, nullptr, nullptr));
    // Left hidden: everything the edit does works on a hidden window, and a shown one makes
    // Wine wait for the display when the window goes away.
    ASSERT_TRUE(page.Create(&window, 3, 1, 0, 0, kPageX, kPageY, 460, 170));
}

// The page, and with it the edit, goes before the native window; the font is deleted last, once
// nothing that uses it is left.
void EditWindowTest::TearDown() {
    page.Destroy();
    window.DestroyNativeWindow();
    if (font) DeleteObject(font);
}

void EditWindowTest::MoveTo(int x, int y) {
    MouseMove(hwnd(), x, y);
    MouseMove(hwnd(), x, y);
}

void EditWindowTest::Click(int x, int y) {
    // Hovers first, since clicks reach only hovered controls; the :: then calls the global Click,
    // not this member.
    MoveTo(x, y);
    ::Click(hwnd(), x, y);
}

void EditWindowTest::DoubleClick(int x, int y) {
    // What the platform sends for a double click: the second press comes as the double click.
    Click(x, y);
    LButtonDblClk(hwnd(), x, y);
    LButtonUp(hwnd(), x, y);
}

void EditWindowTest::Char(wchar_t c) { SendMessageW(hwnd(), WM_CHAR, c, 1); }

void EditWindowTest::Type(const wchar_t* text) {
    for (; *text; ++text) Char(*text);
}

void EditWindowTest::Key(UINT virtualKey) {
    SendMessageW(hwnd(), WM_KEYDOWN, virtualKey, 1);
    // lParam 0xC0000001 marks a release with repeat count 1 of a key that was down.
    SendMessageW(hwnd(), WM_KEYUP, virtualKey, 0xC0000001);
}

int EditWindowTest::Width(const std::wstring& text) {
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {0, 0};
    // Measured in the fixture's own font on a fresh DC, so the result does not depend on how the
    // edit measures.
    GetTextExtentPointW(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    return size.cx;
}

POINT EditWindowTest::CaretPos() {
    POINT point = {-1, -1};
    // Stays (-1, -1) if GetCaretPos fails.
    GetCaretPos(&point);
    return point;
}

HWND EditWindowTest::CaretWindow() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) return nullptr;
    return info.hwndCaret;
}

bool EditWindowTest::CaretShown() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_CARETBLINKING);
}

void PutClipboardBytes(HWND owner, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // One more byte for the terminator; once SetClipboardData takes the block, the clipboard owns
    // it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    ASSERT_NE(nullptr, block);
    char* data = static_cast<char*>(GlobalLock(block));
    memcpy(data, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    EXPECT_NE(nullptr, SetClipboardData(CF_TEXT, block));
    CloseClipboard();
}

std::string ClipboardBytes(HWND owner) {
    std::string bytes;
    // A marker rather than an empty string, so a busy clipboard never matches an expected empty
    // text.
    if (!OpenClipboard(owner)) return "<clipboard busy>";
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        if (const char* data = static_cast<const char*>(GlobalLock(block))) {
            bytes = data;
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return bytes;
}

std::string ToCodePage(UINT codePage, const std::wstring& text) {
    int bytes = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // The first call's count includes the terminator; at least one byte keeps data() valid, and
    // the result empty, when conversion fails.
    std::vector<char> buffer(bytes > 0 ? bytes : 1);
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), bytes, nullptr, nullptr);
    return buffer.data();
}
