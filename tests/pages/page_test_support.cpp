#include "page_test_support.h"

#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "pages/input_view.h"
#include "ui/edit.h"

// Deleted objects are overwritten and never given back in the page tests, so that a page or a
// control used after it was deleted fails at once instead of reading whatever its fields, or
// the next object put there, happened to leave behind. The programs are short: the memory kept
// is small.
void operator delete(void* memory) noexcept {
    if (memory) memset(memory, 0xFE, _msize(memory));
}
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }

int FakeInstallHost::StartInstall(const StartRecord* record) {
    ++calls;
    if (record && record->options) options = *record->options;
    if (record) window = record->window;
    return result;
}

void PageTest::SetUp() {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr));
    wcscpy(product.productName, L"澄溪视联");
    wcscpy(product.majorVersion, L"2");
    wcscpy(product.minorVersion, L"2");
    SetCurrentProductInfo(&product);
    SetCurrentInstallHost(&host);
}

void PageTest::TearDown() {
    if (window.GetHandle()) window.DestroyNativeWindow();
    Pump();
    SetCurrentInstallHost(nullptr);
    SetCurrentProductInfo(nullptr);
    Gdiplus::GdiplusShutdown(gdiplusToken);
}

void PageTest::OpenMainWindow(bool show) {
    ASSERT_TRUE(window.Create(nullptr, nullptr, L"澄溪视联安装", 0, 0, 460, 400,
                              WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, nullptr, nullptr,
                              static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), nullptr));
    window.Center();
    if (show) window.Show();
    Pump();
}

SIZE PageTest::WindowSize() {
    RECT rect = {};
    GetWindowRect(Handle(), &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool PageTest::Pump() {
    bool quit = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) quit = true;
        else DispatchMessageW(&message);
    }
    return quit;
}

void PageTest::Click(int x, int y) {
    HWND hwnd = Handle();
    for (int dx : {3, 1, 0}) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x + dx, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PageTest::Type(const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(Handle(), WM_CHAR, c, 0);
}

std::wstring PageTest::EditText() {
    CInputView* input = window.GetInputPage();
    if (!input || !input->GetFolderEdit()) return L"<no edit>";
    return input->GetFolderEdit()->Text();
}
