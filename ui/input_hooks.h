#pragma once
// The input hooks that the window, its pages and their controls all offer. The toolkit's walk
// hands an input to the control under it first, then to its page, then to the window, each in
// coordinates of its own. Non-zero means consumed; the defaults consume nothing.
#include <windows.h>

class CUIInputHooks {
public:
    virtual int OnMouseMove(int keys, int x, int y) { return 0; }
    virtual int OnMouseWheel(int keys, int delta, int x, int y) { return 0; }
    virtual int OnMouseLeave() { return 0; }
    virtual int OnLButtonDown(int keys, int x, int y) { return 0; }
    virtual int OnLButtonUp(int keys, int x, int y) { return 0; }
    virtual int OnLButtonDblClk(int keys, int x, int y) { return 0; }
    virtual int OnRButtonDown(int keys, int x, int y) { return 0; }
    virtual int OnRButtonUp(int keys, int x, int y) { return 0; }
    virtual int OnRButtonDblClk(int keys, int x, int y) { return 0; }
    virtual int OnChar(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual int OnKeyDown(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual int OnKeyUp(WPARAM wParam, LPARAM lParam) { return 0; }

protected:
    ~CUIInputHooks() = default;
};
