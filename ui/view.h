#pragma once
// CUIView: a page, a rectangle of the window's client area with an ordered list of controls.
// The installer's pages derive from it and build their controls in OnCreate.
#include <windows.h>

#include "base/ptr_list.h"
#include "ui/gdiplus_types.h"
#include "ui/input_hooks.h"

class CUIWindow;
class CUIControl;

class CUIView : public CUIInputHooks {
public:
    CUIView();
    // Frees the list storage only: the derived page deletes its controls.
    virtual ~CUIView();

    // Hooks. OnCreate builds the controls: non-zero lets the page join the window.
    virtual int OnCreate();
    virtual int OnMoving(int x, int y);
    // Zero refuses a size change.
    virtual int OnSizing(int width, int height);
    // Input hooks (with those of CUIInputHooks), page-relative coordinates; non-zero means
    // consumed.
    virtual int OnMouseEnter();
    // Paints the page beneath its controls, absolute rectangle; non-zero means something drawn.
    virtual int OnPaint(UIGraphics* graphics, int x, int y, int width, int height);
    // Called by Destroy after the page left the window: the page deletes its controls here.
    virtual int OnDestroy();
    // The window's scale changed: the page makes its fonts and images again and lays its
    // controls out anew, keeping what they hold.
    virtual int OnScaleChanged();

    // The two reserved arguments are ignored.
    int Create(CUIWindow* window, int id, int visible, int reserved1, int reserved2, int x, int y,
               int width, int height);
    int SetSize(int width, int height);
    // Moves and sizes the page without asking OnSizing (a new scale, not a new layout).
    int Place(int x, int y, int width, int height);
    int Show();
    int Hide();
    int Destroy();
    int AddControl(CUIControl* control, int redraw);
    int RemoveControl(CUIControl* control, int redraw);

    CUIWindow* GetWindow() const { return window; }
    int IsAttached() const { return window != nullptr; }
    int IsShown() const { return visible; }
    int IsHovered() const { return hovered; }
    int GetId() const { return id; }
    int ContainsControl(const CUIControl* control) const { return controls.Contains(control); }

protected:
    int id;
    int x, y;
    int width, height;
    int hovered;
    int visible;
    CPtrList<CUIControl> controls;  // newest first; not owned (the derived page owns them)
    CUIWindow* window;                // not owned

private:
    friend class CUIWindow;
    int Detach();
    int InvalidateWindow();
};
