#pragma once
// What the toolkit and edit tests share: window messages fed as the platform sends them,
// strips of solid frames for the controls' images, and a window's paint pass read back as
// pixels.
#include <windows.h>

#include <vector>

#include "ui/gdiplus_types.h"
#include "ui/window.h"

void MouseMove(HWND window, int x, int y);
void LButtonDown(HWND window, int x, int y);
void LButtonUp(HWND window, int x, int y);
void LButtonDblClk(HWND window, int x, int y);
// Down and up at one point.
void Click(HWND window, int x, int y);

// One key stroke as the platform delivers it: down, the character TranslateMessage makes of
// Tab, Space, Enter and Esc, then up; nothing more once the window is gone.
void KeyStroke(HWND window, WPARAM key);
// Holds Shift down (or lets it go) in the thread's key state, which GetKeyState reads.
void HoldShift(bool down);

// A strip of equal solid frames, one colour (0x00BBGGRR) per frame. The caller disposes of it.
Gdiplus::GpBitmap* MakeStrip(int frameWidth, int height, const std::vector<COLORREF>& colors);

// The window's paint pass into a width x height bitmap, read back top row first.
class PaintedPixels {
public:
    // Paints; on failure a test failure is recorded and every pixel reads as black.
    void Paint(CUIWindow& window, int width, int height);
    COLORREF At(int x, int y) const;

private:
    int width_ = 0;
    std::vector<DWORD> pixels_;  // 0x00RRGGBB
};
