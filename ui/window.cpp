#include "ui/window.h"

#include <objbase.h>

#include "base/gdi_scopes.h"
#include "base/gdiplus_scopes.h"
#include "base/handles.h"
#include "ui/accessible_window.h"
#include "ui/control.h"
#include "ui/dpi.h"
#include "ui/view.h"

using namespace Gdiplus;

CUIWindow::CUIWindow() : trackingMouse(0), destroying(0), hwnd(nullptr), focusedControl(nullptr), parent(nullptr) {}

CUIWindow::~CUIWindow() {
    ReleaseAccessible();
    // The native window outlives the object only if nobody destroyed it; make sure it no
    // longer reaches this object.
    if (hwnd && ::IsWindow(hwnd) &&
        reinterpret_cast<CUIWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) == this)
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd = nullptr;
    focusedControl = nullptr;
    parent = nullptr;
    ReleaseWindowClass();
}

void CUIWindow::ReleaseWindowClass() {
    if (!windowClass || (hwnd && ::IsWindow(hwnd))) return;
    ::UnregisterClassW(MAKEINTATOM(windowClass), nullptr);
    windowClass = 0;
}

// ---- creation and binding ----------------------------------------------------------------

int CUIWindow::Create(CUIWindow* parentWindow, HMENU menuOrId, const wchar_t* title, int x, int y,
                      int width, int height, DWORD style, DWORD exStyle, HICON smallIcon,
                      HICON icon, HBRUSH backgroundBrush, HCURSOR cursor) {
    if (hwnd) return 0;
    ReleaseWindowClass();

    // A class of its own per window: the class carries the icons, brush and cursor that the
    // Set/Get class operations change, so windows must not share one.
    GUID guid;
    if (FAILED(::CoCreateGuid(&guid))) return 0;
    wchar_t className[260];
    if (!::StringFromGUID2(guid, className, 260)) return 0;

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &CUIWindow::WindowProc;
    wc.hInstance = nullptr;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hbrBackground = backgroundBrush ? backgroundBrush
                                       : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.hCursor = cursor ? cursor : ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    windowClass = ::RegisterClassExW(&wc);
    if (!windowClass) return 0;

    parent = parentWindow;
    HWND parentHandle = parentWindow ? parentWindow->hwnd : nullptr;
    HMENU menu = parentWindow ? menuOrId : nullptr;
    HWND created = ::CreateWindowExW(exStyle, className, title, style, x, y, width, height,
                                     parentHandle, menu, nullptr, this);
    if (!created) {
        // The window may have been bound during WM_NCCREATE and destroyed again (a refusing
        // OnCreate): forget it so the object can be created again.
        Unbind();
        views.Clear();
        parent = nullptr;
        ReleaseWindowClass();
        return 0;
    }
    hwnd = created;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::UpdateWindow(hwnd);
    return 1;
}

LRESULT CALLBACK CUIWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CUIWindow* self = reinterpret_cast<CUIWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        if (message != WM_NCCREATE && message != WM_CREATE)
            return ::DefWindowProcW(window, message, wParam, lParam);
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = create ? static_cast<CUIWindow*>(create->lpCreateParams) : nullptr;
        if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
        self->hwnd = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Known before the pages are made in WM_CREATE, which lay themselves out by it.
        self->scale_.dpi = WindowDpi(window);
    }
    if (message == WM_NCDESTROY) {
        LRESULT result = self->Dispatch(message, wParam, lParam);
        // The handle is dead from here on: unbind, so that every operation on the object
        // reports "no native window" instead of using a stale handle.
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (self->hwnd == window) self->Unbind();
        return result;
    }
    return self->Dispatch(message, wParam, lParam);
}

void CUIWindow::Unbind() {
    ReleaseAccessible();
    hwnd = nullptr;
    trackingMouse = 0;
    destroying = 0;
    focusedControl = nullptr;
}

// ---- dispatch ----------------------------------------------------------------------------

// The DPI messages of Windows 8.1 and 10 1703, which older headers lack.
static const UINT kMessageDpiChanged = 0x02E0;
static const UINT kMessageGetDpiScaledSize = 0x02E4;

LRESULT CUIWindow::DispatchHandler(UINT message, WPARAM w, LPARAM l, int* handled) {
    *handled = 1;
    switch (message) {
    case WM_ACTIVATEAPP: return OnActivateApp(w, l);
    case WM_NCCREATE: return OnNcCreate(w, l);
    case WM_CREATE: return OnCreate(w, l);
    case WM_NCACTIVATE: return OnNcActivate(w, l);
    case WM_ACTIVATE: return OnActivate(w, l);
    case WM_NCCALCSIZE: return OnNcCalcSize(w, l);
    case WM_NCHITTEST: return OnNcHitTest(w, l);
    case WM_SETFOCUS: return OnSetFocus(w, l);
    case WM_KILLFOCUS: return OnKillFocus(w, l);
    case WM_ENABLE: return OnEnable(w, l);
    case WM_SHOWWINDOW: return OnShowWindow(w, l);
    case WM_MOVE: return OnMove(w, l);
    case WM_MOVING: return OnMoving(w, l);
    case WM_SIZE: return OnSize(w, l);
    case WM_SIZING: return OnSizing(w, l);
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(w, l);
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(w, l);
    case WM_NCPAINT: return OnNcPaint(w, l);
    case WM_ERASEBKGND: return OnEraseBkgnd(w, l);
    case WM_DRAWITEM: return OnDrawItem(w, l);
    case WM_MEASUREITEM: return OnMeasureItem(w, l);
    case WM_NCMOUSEHOVER: return OnNcMouseHover(w, l);
    case WM_NCMOUSEMOVE: return OnNcMouseMove(w, l);
    case WM_NCMOUSELEAVE: return OnNcMouseLeave(w, l);
    case WM_NCLBUTTONDOWN: return OnNcLButtonDown(w, l);
    case WM_NCLBUTTONUP: return OnNcLButtonUp(w, l);
    case WM_NCLBUTTONDBLCLK: return OnNcLButtonDblClk(w, l);
    case WM_NCRBUTTONDOWN: return OnNcRButtonDown(w, l);
    case WM_NCRBUTTONUP: return OnNcRButtonUp(w, l);
    case WM_NCRBUTTONDBLCLK: return OnNcRButtonDblClk(w, l);
    case WM_SYSCHAR: return OnSysChar(w, l);
    case WM_SYSKEYDOWN: return OnSysKeyDown(w, l);
    case WM_SYSKEYUP: return OnSysKeyUp(w, l);
    case WM_COMMAND: return OnCommand(w, l);
    case WM_SYSCOMMAND: return OnSysCommand(w, l);
    case WM_NOTIFY: return OnNotify(w, l);
    case WM_HOTKEY: return OnHotKey(w, l);
    case WM_HSCROLL: return OnHScroll(w, l);
    case WM_VSCROLL: return OnVScroll(w, l);
    case WM_SETCURSOR: return OnSetCursor(w, l);
    case WM_TIMER: return RunControlTimer(w) ? 0 : OnTimer(w, l);
    case WM_COPYDATA: return OnCopyData(w, l);
    case WM_DROPFILES: return OnDropFiles(w, l);
    case WM_UI_CUSTOM: return OnUICustom(w, l);
    case WM_SETUP_NOTIFY: return OnSetupNotify(w, l);
    case WM_NCDESTROY: return OnNcDestroy(w, l);
    case WM_CLOSE: return OnClose(w, l);
    case WM_DESTROY: return OnDestroy(w, l);
    case kMessageDpiChanged: return OnDpiChanged(w, l);
    case kMessageGetDpiScaledSize: return OnGetDpiScaledSize(w, l);
    default: *handled = 0; return 0;
    }
}

// Mouse coordinates: moves and the wheel carry signed words, the button messages are read as
// unsigned words.
static int SignedLow(LPARAM l) { return static_cast<short>(LOWORD(l)); }
static int SignedHigh(LPARAM l) { return static_cast<short>(HIWORD(l)); }
static int UnsignedLow(LPARAM l) { return LOWORD(l); }
static int UnsignedHigh(LPARAM l) { return HIWORD(l); }

LRESULT CUIWindow::Dispatch(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) TellFocusedControl(message == WM_SETFOCUS);
    int handled = 0;
    LRESULT result = DispatchHandler(message, w, l, &handled);
    if (handled) return result;

    int consumed = 0;
    switch (message) {
    case WM_PAINT:
        if (PaintPass()) return 0;
        break;
    case WM_MOUSEMOVE:
        if (!hwnd) break;
        consumed = MouseMoveWalk(LOWORD(w), SignedLow(l), SignedHigh(l));
        break;
    case WM_MOUSEWHEEL:
        consumed = WheelWalk(LOWORD(w), HIWORD(w), SignedLow(l), SignedHigh(l));
        break;
    case WM_MOUSELEAVE:
        consumed = LeaveWalk();
        break;
    case WM_MOUSEHOVER:
        consumed = OnMouseHover(LOWORD(w), SignedLow(l), SignedHigh(l));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        consumed = ButtonWalk(message, LOWORD(w), UnsignedLow(l), UnsignedHigh(l));
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        consumed = KeyboardWalk(message, w, l) || KeyWalk(message, w, l);
        break;
    case WM_GETOBJECT:
        return AnswerGetObject(w, l);
    case WM_UI_DEFAULT_ACTION:
        RunDefaultAction(w);
        return 0;
    default:
        break;
    }
    if (consumed) return 0;
    return ::DefWindowProcW(hwnd, message, w, l);
}

// ---- the walks ---------------------------------------------------------------------------

static int PageTakesPart(const CUIView* view) { return view && view->IsAttached() && view->IsShown(); }

int CUIWindow::MouseMoveWalk(int keys, int x, int y) {
    if (!trackingMouse) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = hwnd;
        track.dwHoverTime = 1;
        trackingMouse = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!PageTakesPart(view)) continue;
        RECT pageRect = {view->x, view->y, view->x + view->width, view->y + view->height};
        POINT point = {x, y};
        if (!::PtInRect(&pageRect, point)) {
            if (view->hovered) {
                int stop = view->OnMouseLeave();
                view->hovered = 0;
                if (stop) return 1;
            }
            continue;
        }
        int px = x - view->x, py = y - view->y;
        if (view->hovered) {
            int controlTook = 0;
            for (size_t c = 0; c < view->controls.Size() && !controlTook; ++c) {
                CUIControl* control = view->controls.At(c);
                if (!control || !control->TakesInput()) continue;
                RECT rect = {control->x, control->y, control->x + control->width,
                             control->y + control->height};
                POINT at = {px, py};
                if (!::PtInRect(&rect, at)) {
                    if (control->hovered) {
                        control->hovered = 0;
                        controlTook = control->OnMouseLeave();
                    }
                } else if (control->hovered) {
                    controlTook = control->OnMouseMove(keys, px - control->x, py - control->y);
                } else {
                    control->hovered = 1;
                    controlTook = control->OnMouseEnter();
                }
            }
            // A control that took the move lets the walk go on to the next page.
            if (!controlTook && view->OnMouseMove(keys, px, py)) return 1;
        } else {
            view->hovered = 1;
            if (view->OnMouseEnter()) return 1;
        }
    }
    return OnMouseMove(keys, x, y);
}

// Offers a click to a control, a page or the window: all three name their hooks alike.
template <typename Target>
static int OfferButton(Target* target, UINT message, int keys, int x, int y) {
    switch (message) {
    case WM_LBUTTONDOWN: return target->OnLButtonDown(keys, x, y);
    case WM_LBUTTONUP: return target->OnLButtonUp(keys, x, y);
    case WM_LBUTTONDBLCLK: return target->OnLButtonDblClk(keys, x, y);
    case WM_RBUTTONDOWN: return target->OnRButtonDown(keys, x, y);
    case WM_RBUTTONUP: return target->OnRButtonUp(keys, x, y);
    default: return target->OnRButtonDblClk(keys, x, y);
    }
}

template <typename Offer>
int CUIWindow::HoveredWalk(int x, int y, Offer offer) {
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!PageTakesPart(view) || !view->hovered) continue;
        int px = x - view->x, py = y - view->y;
        for (size_t c = 0; c < view->controls.Size(); ++c) {
            CUIControl* control = view->controls.At(c);
            if (!control || !control->TakesInput() || !control->hovered) continue;
            // The hook may have destroyed the control, its page or the window: touch nothing
            // after a consumed input.
            if (offer(control, px - control->x, py - control->y)) return 1;
        }
        if (offer(view, px, py)) return 1;
    }
    return offer(this, x, y);
}

int CUIWindow::ButtonWalk(UINT message, int keys, int x, int y) {
    if (!hwnd) return 0;
    return HoveredWalk(x, y, [&](auto* target, int tx, int ty) {
        return OfferButton(target, message, keys, tx, ty);
    });
}

int CUIWindow::WheelWalk(int keys, int delta, int x, int y) {
    if (!hwnd) return 0;
    return HoveredWalk(x, y, [&](auto* target, int tx, int ty) {
        return target->OnMouseWheel(keys, delta, tx, ty);
    });
}

int CUIWindow::LeaveWalk() {
    trackingMouse = 0;
    int consumed = 0;
    if (hwnd) {
        for (size_t i = 0; i < views.Size() && !consumed; ++i) {
            CUIView* view = views.At(i);
            if (!PageTakesPart(view) || !view->hovered) continue;
            int controlTook = 0;
            for (size_t c = 0; c < view->controls.Size() && !controlTook; ++c) {
                CUIControl* control = view->controls.At(c);
                if (!control || !control->TakesInput() || !control->hovered) continue;
                control->hovered = 0;
                controlTook = control->OnMouseLeave();
            }
            int pageTook = view->OnMouseLeave();
            consumed = controlTook || pageTook;
        }
    }
    if (OnMouseLeave()) consumed = 1;
    return consumed;
}

template <typename Target>
static int OfferKey(Target* target, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_KEYDOWN: return target->OnKeyDown(w, l);
    case WM_KEYUP: return target->OnKeyUp(w, l);
    default: return target->OnChar(w, l);
    }
}

int CUIWindow::KeyWalk(UINT message, WPARAM w, LPARAM l) {
    if (!hwnd) return 0;
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!PageTakesPart(view)) continue;
        for (size_t c = 0; c < view->controls.Size(); ++c) {
            CUIControl* control = view->controls.At(c);
            if (control && control->TakesInput() && OfferKey(control, message, w, l)) return 1;
        }
        if (OfferKey(view, message, w, l)) return 1;
    }
    return OfferKey(this, message, w, l);
}

// ---- focus -------------------------------------------------------------------------------

int CUIWindow::SetFocusControl(CUIControl* control) {
    if (!hwnd) return 0;
    if (focusedControl && KillFocusControl(focusedControl)) focusedControl = nullptr;
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!view) continue;
        for (size_t c = 0; c < view->controls.Size(); ++c) {
            CUIControl* candidate = view->controls.At(c);
            if (candidate != control || !candidate || !candidate->TakesInput()) continue;
            if (candidate->OnSetFocus(view->x + candidate->x, view->y + candidate->y,
                                      candidate->width, candidate->height)) {
                focusedControl = candidate;
                NotifyAccessEvent(candidate, EVENT_OBJECT_FOCUS);
                return 1;
            }
        }
    }
    return 0;
}

int CUIWindow::KillFocusControl(CUIControl* control) {
    if (!hwnd) return 0;
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!view) continue;
        for (size_t c = 0; c < view->controls.Size(); ++c) {
            CUIControl* candidate = view->controls.At(c);
            if (candidate != control || !candidate || !candidate->page || !candidate->visible)
                continue;
            if (candidate->OnKillFocus()) return 1;
        }
    }
    return 0;
}

void CUIWindow::TellFocusedControl(int windowFocused) {
    if (focusedControl && focusedControl->page) focusedControl->OnWindowFocusChanged(windowFocused);
}

void CUIWindow::ForgetControl(const CUIControl* control) {
    if (control && focusedControl == control) focusedControl = nullptr;
    if (control && timedControls.Remove(control) && hwnd)
        ::KillTimer(hwnd, reinterpret_cast<UINT_PTR>(control));
}

int CUIWindow::StartControlTimer(CUIControl* control, UINT delayMs) {
    if (!hwnd || !control) return 0;
    // The control's address names its timer: unique among the window's controls, and far above
    // the small numbers a window's own timers use.
    bool known = timedControls.Contains(control);
    if (!known && !timedControls.InsertFront(control)) return 0;
    if (::SetTimer(hwnd, reinterpret_cast<UINT_PTR>(control), delayMs, nullptr)) return 1;
    timedControls.Remove(control);
    return 0;
}

int CUIWindow::RunControlTimer(WPARAM wParam) {
    CUIControl* control = reinterpret_cast<CUIControl*>(wParam);
    if (!hwnd || !timedControls.Contains(control)) return 0;
    // A platform timer repeats: this one runs once.
    ::KillTimer(hwnd, wParam);
    timedControls.Remove(control);
    control->OnControlTimer();
    return 1;
}

// ---- pages -------------------------------------------------------------------------------

int CUIWindow::AddView(CUIView* view, int redraw) {
    if (!hwnd) return 0;
    if (!views.InsertFront(view)) return 0;
    NotifyAccessEvent(nullptr, EVENT_OBJECT_REORDER);
    if (redraw) InvalidateAll();
    return 1;
}

int CUIWindow::RemoveView(CUIView* view, int redraw) {
    if (!hwnd) return 0;
    views.Remove(view);
    NotifyAccessEvent(nullptr, EVENT_OBJECT_REORDER);
    // The next page attached repaints anyway, but a page that just goes away must not stay
    // on screen either.
    if (redraw) InvalidateAll();
    return 1;
}

int CUIWindow::InvalidateAll() {
    if (!hwnd) return 0;
    return ::InvalidateRect(hwnd, nullptr, TRUE) ? 1 : 0;
}

// ---- scale -------------------------------------------------------------------------------

LRESULT CUIWindow::OnDpiChanged(WPARAM w, LPARAM l) {
    if (!hwnd) return 0;
    scale_.dpi = SaneDpi(HIWORD(w));
    if (const RECT* suggested = reinterpret_cast<const RECT*>(l))
        ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (size_t i = 0; i < views.Size(); ++i)
        if (CUIView* view = views.At(i)) view->OnScaleChanged();
    InvalidateAll();
    return 0;
}

LRESULT CUIWindow::OnGetDpiScaledSize(WPARAM w, LPARAM l) { return ::DefWindowProcW(hwnd, kMessageGetDpiScaledSize, w, l); }

// ---- painting ----------------------------------------------------------------------------

int CUIWindow::PaintPass() {
    if (!hwnd) return 0;
    PaintDc dc(hwnd);
    if (!dc.get()) return 0;
    RECT client;
    ::GetClientRect(hwnd, &client);
    return PaintScene(dc.get(), client.right - client.left, client.bottom - client.top);
}

int CUIWindow::PaintScene(HDC target, int width, int height) {
    if (!target) return 0;
    MemoryDc memory(::CreateCompatibleDC(target));
    if (!memory) return 0;
    GdiObject bitmap(::CreateCompatibleBitmap(target, width, height));
    if (!bitmap) return 0;
    SelectedObject selectedBitmap(memory.get(), bitmap.get());
    int oldMode = ::SetBkMode(memory.get(), TRANSPARENT);

    int painted = 0;
    // Declared after the selection, so the graphics goes before the bitmap is taken out.
    GdiplusGraphics drawing(memory.get());
    GpGraphics* graphics = drawing.get();

    if (OnPaintBackground(graphics)) {
        painted = 1;
    } else {
        RECT all = {0, 0, width, height};
        HBRUSH brush = nullptr;
        GetBackgroundBrush(&brush);
        if (brush) ::FillRect(memory.get(), &all, brush);
    }
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!PageTakesPart(view)) continue;
        if (view->OnPaint(graphics, view->x, view->y, view->width, view->height)) painted = 1;
        for (size_t c = 0; c < view->controls.Size(); ++c) {
            CUIControl* control = view->controls.At(c);
            if (!control || !control->page || !control->visible) continue;
            if (control->OnPaint(graphics, view->x + control->x, view->y + control->y,
                                 control->width, control->height))
                painted = 1;
        }
    }
    PaintFocusCue(graphics);
    // GDI+ may hold drawing back until the graphics goes: flush before copying.
    if (graphics) DllExports::GdipFlush(graphics, FlushIntentionSync);
    ::BitBlt(target, 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
    ::SetBkMode(memory.get(), oldMode);
    return painted;
}
