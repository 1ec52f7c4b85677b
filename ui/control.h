#pragma once
// CUIControl: the base of the drawn widgets. A control lives on one page, keeps its rectangle
// relative to that page, is painted by the window's paint pass and gets input through the
// window's walks. A new control is hidden, disabled and detached.
#include <windows.h>

#include "ui/access_facts.h"
#include "ui/gdiplus_types.h"
#include "ui/input_hooks.h"
#include "ui/scale.h"
#include "ui/ui_string.h"

class CUIView;
class CUIWindow;

class CUIControl : public CUIInputHooks {
public:
    CUIControl();
    virtual ~CUIControl();

    // Binds the control to page and configures it from style, a record of the subclass's own
    // style type (each subclass offers a typed Create). The reserved argument is ignored.
    virtual int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
                       int enabled, int reserved, const void* style);
    virtual int Show();
    virtual int IsVisible(int* out);
    virtual int Hide();
    virtual int IsHidden(int* out);
    virtual int Enable();
    virtual int IsEnabled(int* out);
    virtual int IsDisabled(int* out);
    virtual int Disable();
    virtual int SetFocus();
    virtual int KillFocus();
    virtual int IsFocused(int* out);
    virtual int SetPosition(int x, int y);
    virtual int GetPosition(int* outX, int* outY);
    virtual int SetSize(int width, int height);
    virtual int GetSize(int* outWidth, int* outHeight);
    // Changes the rectangle without asking the hooks.
    virtual int SetRect(int x, int y, int width, int height);
    virtual int GetRect(int* outX, int* outY, int* outWidth, int* outHeight);
    virtual int GetId(int* out);
    virtual int ApplyStyle(const void* style);
    virtual int QueryStyle(void* argument);
    virtual int SetUserData(int value);
    virtual int GetUserData(int* out);
    // Repaints the whole window when the control can be seen.
    virtual int Invalidate();
    virtual int MeasureText(HDC dc, HFONT font, const wchar_t* text, int length, SIZE* outSize);
    virtual int IsOnPage(CUIView* page);
    virtual CUIView* GetPage();
    virtual int IsOnWindow(CUIWindow* window);
    virtual CUIWindow* GetWindow();
    virtual int Destroy();

    // Hooks. OnCreate ends Create (zero refuses it); the -ing hooks veto a change by returning
    // non-zero; the -ed hooks report one.
    virtual int OnCreate();
    virtual int OnSpare();
    virtual int OnEnabling();
    virtual int OnEnabled();
    virtual int OnDisabling();
    virtual int OnDisabled();
    virtual int OnShowing();
    virtual int OnShown();
    virtual int OnHiding();
    virtual int OnHidden();
    virtual int OnMoving(int x, int y);
    virtual int OnMoved();
    virtual int OnSizing(int width, int height);
    virtual int OnSized();
    // Copies the subclass's style record; zero when the record is null or cannot be copied.
    virtual int SetStyle(const void* style);
    virtual int OnQueryStyle(void* argument);

    // Input hooks (with those of CUIInputHooks), control-relative coordinates; non-zero means
    // consumed.
    virtual int OnMouseEnter();
    // Absolute rectangle; non-zero accepts the focus.
    virtual int OnSetFocus(int x, int y, int width, int height);
    virtual int OnKillFocus();
    // Absolute rectangle; non-zero means something was drawn.
    virtual int OnPaint(UIGraphics* graphics, int x, int y, int width, int height);
    // Releases the subclass's style record and resets its fields.
    virtual int OnDestroy();

    // Keyboard and screen-reader access. DescribeAccess fills in what the control is (the base
    // is invisible to a screen reader); DoDefaultAction does what a click does, for Space, Enter
    // and a screen reader, through the same handler (which may destroy the control); 0 when
    // the control has no action.
    virtual void DescribeAccess(UIAccessFacts* facts);
    virtual int DoDefaultAction();
    // Tab brought the focus here (after OnSetFocus accepted it).
    virtual void OnKeyboardFocus();
    // The window holding this focused control gained (or lost) the platform's keyboard focus.
    virtual void OnWindowFocusChanged(int windowFocused);
    // The timer the control started with its window's StartControlTimer ran out.
    virtual void OnControlTimer();
    // A name for a control whose caption is not its name (an icon, "..."); null clears it.
    int SetAccessName(const wchar_t* name) { return accessName.Assign(name); }
    // Whether Tab stops at the control when it can take the focus; the window's own caption
    // buttons do not.
    void SetTabStop(int stop) { tabStop = stop ? 1 : 0; }
    // The facts with the page's name in place of the caption.
    void GetAccessFacts(UIAccessFacts* facts);
    int IsKeyboardStop();

    // The control's child id in the window's accessible tree: given when the control joins a
    // page of a window and never given to another control of that window, so that an id a
    // screen reader kept cannot come to name another control. 0 while detached.
    long GetAccessId() const { return accessId; }

    // The window's scale; 96 DPI while the control is on no window.
    UIScale Scale();

    int IsAttached() const { return page != nullptr; }
    int IsHovered() const { return hovered; }
    // Whether the window's walks offer input to it.
    int TakesInput() const { return page && visible && enabled; }

protected:
    // Clears the binding and every base field.
    void Detach();
    // Tells a screen reader about a change of this control (a WinEvent such as
    // EVENT_OBJECT_STATECHANGE).
    void RaiseAccessEvent(DWORD event);

    int id;
    int x, y;
    int width, height;
    int hovered;
    int visible;
    int focused;
    int enabled;
    CUIView* page;  // not owned
    int userData;
    int reserved;
    CUIString accessName;
    int tabStop;
    long accessId;

private:
    friend class CUIWindow;
};
