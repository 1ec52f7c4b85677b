#include "tests/ui/scene_support.h"

#include <gtest/gtest.h>

#include "base/handles.h"

void MouseMove(HWND window, int x, int y) { SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
void LButtonDown(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}
void LButtonUp(HWND window, int x, int y) { SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
void LButtonDblClk(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
}
void Click(HWND window, int x, int y) {
    LButtonDown(window, x, y);
    LButtonUp(window, x, y);
}

void KeyStroke(HWND window, WPARAM key) {
    wchar_t character = 0;
    switch (key) {
    case VK_TAB: character = L'\t'; break;
    case VK_SPACE: character = L' '; break;
    case VK_RETURN: character = L'\r'; break;
    case VK_ESCAPE: character = 27; break;
    default: break;
    }
    SendMessageW(window, WM_KEYDOWN, key, 1);
    if (character && IsWindow(window)) SendMessageW(window, WM_CHAR, character, 1);
    if (IsWindow(window)) SendMessageW(window, WM_KEYUP, key, 0xC0000001);
}

void HoldShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

Gdiplus::GpBitmap* MakeStrip(int frameWidth, int height, const std::vector<COLORREF>& colors) {
    using namespace Gdiplus;
    GpBitmap* bitmap = nullptr;
    int width = frameWidth * static_cast<int>(colors.size());
    EXPECT_EQ(Ok, DllExports::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap));
    if (!bitmap) return nullptr;
    for (int x = 0; x < width; ++x) {
        COLORREF c = colors[x / frameWidth];
        ARGB argb = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        for (int y = 0; y < height; ++y) DllExports::GdipBitmapSetPixel(bitmap, x, y, argb);
    }
    return bitmap;
}

void PaintedPixels::Paint(CUIWindow& window, int width, int height) {
    width_ = width;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    GdiObject bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    window.PaintScene(dc.get(), width, height);
    GdiFlush();
    const DWORD* painted = static_cast<const DWORD*>(bits);
    pixels_.assign(painted, painted + pixels_.size());
    SelectObject(dc.get(), old);
}

COLORREF PaintedPixels::At(int x, int y) const {
    DWORD v = pixels_[static_cast<size_t>(y) * width_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
