#pragma once
// CUIWindow: one native top-level window whose messages become virtual handlers, and whose
// mouse and keyboard input is first offered to the attached pages and their controls.
#include <windows.h>

#include <memory>

#include "base/com_scopes.h"
#include "base/handles.h"
#include "base/messages.h"
#include "base/ptr_list.h"
#include "ui/focus_order.h"
#include "ui/gdiplus_types.h"
#include "ui/input_hooks.h"
#include "ui/keyboard_state.h"
#include "ui/scale.h"

class CUIView;
class CUIControl;
class CUIAccessibleWindow;

// A message of the toolkit's private range; nothing sends it today.
#define WM_UI_CUSTOM 0x800A
// A control's default action asked for by a screen reader, run from the message loop; the
// wParam is the control's access id (CUIControl::GetAccessId).
#define WM_UI_DEFAULT_ACTION 0x800B

class CUIWindow : public CUIInputHooks {
public:
    CUIWindow();
    virtual ~CUIWindow();

    // Registers a window class of its own (a fresh GUID as its name) and creates the window.
    virtual int Create(CUIWindow* parent, HMENU menuOrId, const wchar_t* title, int x, int y,
                       int width, int height, DWORD style, DWORD exStyle, HICON smallIcon,
                       HICON icon, HBRUSH backgroundBrush, HCURSOR cursor);
    // Makes the window the active one; *previous (when given) gets the window that was active
    // before. It no longer writes that handle into another window object, whose own handle it
    // would have overwritten.
    virtual int Activate(HWND* previous = nullptr);
    virtual int IsActive();
    virtual int Show();
    virtual int IsVisible();
    virtual int Hide();
    virtual int IsHidden();
    virtual int Maximize();
    virtual int IsMaximized();
    virtual int Minimize();
    virtual int IsMinimized();
    virtual int Restore();
    virtual int IsRestored();
    virtual int Enable();
    virtual int IsEnabled(int* out);
    virtual int Disable();
    virtual int IsDisabled();
    virtual int SetPosition(int x, int y);
    virtual int GetPosition(int* outX, int* outY);
    virtual int SetSize(int width, int height);
    // Client size for a child window, whole window size for a top-level one.
    virtual int GetSize(int* outWidth, int* outHeight);
    virtual int Move(int x, int y, int width, int height);
    virtual int GetRect(int* outX, int* outY, int* outWidth, int* outHeight);
    virtual int Center();
    virtual int GetClientArea(int* outX, int* outY, int* outWidth, int* outHeight);
    virtual int PlaceBehind(CUIWindow* other);
    virtual int SendToBottom();
    virtual int BringToTop();
    virtual int SetTopMost();
    virtual int ClearTopMost();
    virtual int SetPlacement(CUIWindow* other, HWND insertAfter, int x, int y, int width,
                             int height, UINT flags);
    virtual int SetText(const wchar_t* text);
    virtual int GetText(wchar_t* buffer, int maxChars);
    virtual int SetWindowStyle(LONG style);
    virtual int GetWindowStyle(LONG* out);
    virtual int SetWindowExStyle(LONG exStyle);
    virtual int GetWindowExStyle(LONG* out);
    virtual int SetWindowLong(int index, LONG value);
    virtual int GetWindowLong(int index, LONG* out);
    virtual int SetId(int id);
    virtual int GetId(int* out);
    virtual int SetFont(HFONT font);
    virtual int GetFont(HFONT* out);
    virtual int SetIcon(HICON icon);
    virtual int GetIcon(HICON* out);
    virtual int SetCursor(HCURSOR cursor);
    virtual int GetCursor(HCURSOR* out);
    virtual int SetBackgroundBrush(HBRUSH brush);
    virtual int GetBackgroundBrush(HBRUSH* out);
    virtual int GetDC(HDC* out);
    virtual int GetWindowDC(HDC* out);
    virtual int SetClassStyle(DWORD style);
    virtual int GetClassStyle(DWORD* out);
    virtual int SetClassLong(int index, LONG value);
    virtual int GetClassLong(int index, DWORD* out);
    virtual int CreateCaret(HBITMAP bitmap, int width, int height);
    virtual int SetCaretPos(int x, int y);
    virtual int ShowCaret();
    virtual int HideCaret();
    virtual int DestroyCaret();
    virtual int SetRegion(HRGN region, int redraw);
    virtual int GetRegion(HRGN region);
    virtual int Flash(DWORD flags, UINT count, DWORD timeout);
    virtual HWND GetHandle();
    virtual int SetParentWindow(CUIWindow* window);
    virtual int GetParentWindow(CUIWindow** out);
    virtual int IsNativeWindow();
    virtual int IsChildOf(CUIWindow* window, int* out);
    virtual int IsParentOf(CUIWindow* window, int* out);
    virtual int MinimizeNative();
    virtual int DestroyNativeWindow();
    // Whether the native window is going away through DestroyNativeWindow: a WM_DESTROY that
    // arrives otherwise was sent or posted by somebody, and the window is still there.
    int IsBeingDestroyed() const { return destroying; }
    virtual int GetClassName(wchar_t* buffer, int maxChars);

    // Message handlers: each default hands its message to DefWindowProcW.
    virtual LRESULT OnActivateApp(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcCreate(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMove(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMoving(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSizing(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcMouseHover(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcMouseLeave(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcLButtonUp(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcRButtonDown(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcRButtonUp(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcRButtonDblClk(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSysChar(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSysKeyUp(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnUICustom(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetupNotify(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    // The window went to a screen of another DPI (wParam's words): takes the new scale and the
    // platform's suggested rectangle (lParam), tells every page (OnScaleChanged) and repaints.
    virtual LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Asked before WM_DPICHANGED which size the window wants at the DPI in wParam; the default
    // lets the platform scale the current size.
    virtual LRESULT OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam);

    // Input hooks (with those of CUIInputHooks): reached only when no page or control took the
    // input. Coordinates are client coordinates. Non-zero means consumed; the defaults consume
    // nothing.
    virtual int OnMouseHover(int keys, int x, int y);
    // Paints the background into the back buffer; 0 lets the class brush fill it.
    virtual int OnPaintBackground(UIGraphics* graphics);

    // Pages attach and detach themselves through these. The window does not own its pages.
    int AddView(CUIView* view, int redraw);
    int RemoveView(CUIView* view, int redraw);
    int ContainsView(const CUIView* view) const { return views.Contains(view); }

    // The focus walk; controls call these from their SetFocus and KillFocus.
    int SetFocusControl(CUIControl* control);
    int KillFocusControl(CUIControl* control);
    CUIControl* GetFocusControl() const { return focusedControl; }
    // A control that goes away must not stay remembered as the focused one, nor be called by
    // a timer it started.
    void ForgetControl(const CUIControl* control);
    // Calls control's OnControlTimer once, from the message loop, delayMs from now (a control
    // has at most one such timer; starting it again restarts it). 0 when no timer could be made.
    int StartControlTimer(CUIControl* control, UINT delayMs);

    // The scale every size of the window is drawn at: its DPI over 96. Read from the platform
    // when the native window is made (before WM_CREATE), changed by WM_DPICHANGED.
    const UIScale& Scale() const { return scale_; }

    // Repaints the whole window (the toolkit has no partial repaint).
    int InvalidateAll();

    // Draws every page and control through an off-screen buffer of width x height and copies
    // it to target at (0, 0). Returns whether anything was painted. WM_PAINT uses it.
    int PaintScene(HDC target, int width, int height);

    // Whether leave tracking is requested for the native window.
    int IsTrackingMouse() const { return trackingMouse; }

    // Keyboard and screen-reader access (window_access.cpp).
    static const size_t kMaxAccessItems = 64;
    // The visible controls of the shown pages that a screen reader sees, or only the keyboard
    // stops, in reading order; at most capacity. Returns the count.
    size_t CollectAccessItems(UIAccessItem* items, size_t capacity, int keyboardStopsOnly);
    // Moves the keyboard focus to the next (or previous) stop; 0 when there is none.
    int MoveKeyboardFocus(int backwards);
    // Gives control the focus as Tab does when it arrives there; 0 when it refuses.
    int FocusByKeyboard(CUIControl* control);
    // A fresh child id for a control joining one of this window's pages; never 0, never reused.
    long NewAccessId() { return ++lastAccessId; }
    // Whether a screen reader may act on the controls now: not while the window is disabled,
    // as it is under a modal dialog (the folder picker) whose caller is still on the stack.
    int AcceptsAccessActions();
    int AreFocusCuesShown() const { return keyboard.CuesShown(); }
    // Raises a WinEvent for control (for the window's client object when control is null);
    // nothing while a control is not in the tree.
    void NotifyAccessEvent(CUIControl* control, DWORD event);
    // Queues control's default action for the message loop: a screen reader's request returns
    // at once, as with the platform's own buttons. 0 when it cannot be queued. The request
    // names the control by its access id, so one that went meanwhile is simply not found.
    int PostDefaultAction(CUIControl* control);

protected:
    int trackingMouse;
    int destroying;
    // The class the last Create registered: one per window, since the class holds the icons,
    // brush and cursor that the Set/Get class operations change. Unregistered once its window
    // is gone, by the next Create or the object's end, so that no class outlives its use.
    ATOM windowClass = 0;
    HWND hwnd;
    CUIControl* focusedControl;  // not owned
    CPtrList<CUIView> views;     // pages, newest first; not owned
    CPtrList<CUIControl> timedControls;  // controls whose timer runs; not owned
    CUIWindow* parent;           // not owned
    UIKeyboardState keyboard;
    // The component library, initialised for the first screen reader and kept with the object.
    std::unique_ptr<ComInitialization> comLibrary;
    ComInterface<CUIAccessibleWindow> accessible;
    long lastAccessId = 0;
    UIScale scale_;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Forgets the native window and what belonged to it: the handle, mouse tracking, focus,
    // a destruction under way.
    void Unbind();
    // Unregisters windowClass when no window of it is left.
    void ReleaseWindowClass();
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchHandler(UINT message, WPARAM wParam, LPARAM lParam, int* handled);
    int MouseMoveWalk(int keys, int x, int y);
    // Offers input to the hovered controls and pages in list order, then to the window.
    template <typename Offer>
    int HoveredWalk(int x, int y, Offer offer);
    int ButtonWalk(UINT message, int keys, int x, int y);
    int WheelWalk(int keys, int delta, int x, int y);
    int LeaveWalk();
    int KeyWalk(UINT message, WPARAM wParam, LPARAM lParam);
    // Tab, Space and Enter as focus keys, before the key walk.
    int KeyboardWalk(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
    void RunDefaultAction(WPARAM wParam);
    // The focused control follows the window's own focus (the edit's caret is the thread's).
    void TellFocusedControl(int windowFocused);
    // A control's timer ran out: 1 when wParam named one (its OnControlTimer has run).
    int RunControlTimer(WPARAM wParam);
    void PaintFocusCue(UIGraphics* graphics);
    // Cuts screen readers off from the object before the window or its native window goes.
    void ReleaseAccessible();
    int PaintPass();
    int SetWindowPosFlags(HWND insertAfter, UINT flags);
};
