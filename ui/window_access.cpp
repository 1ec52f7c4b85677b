// The window's keyboard focus walk, its focus cue and its answers to screen readers. The
// decisions live in UIKeyboardState and the reading order; this file reaches the pages, the
// controls and the platform.
#include <oleacc.h>

#include <new>

#include "ui/accessible_window.h"
#include "ui/control.h"
#include "ui/draw.h"
#include "ui/view.h"
#include "ui/window.h"

// The product's accent blue (the edit's selection and the push buttons), 0x00BBGGRR.
static const COLORREF kFocusCueColor = 0xD28C2C;
// The cue runs this far outside the control, clear of its own pixels.
static const int kFocusCueGap = 2;

static int PageIsShown(const CUIView* view) { return view && view->IsAttached() && view->IsShown(); }

size_t CUIWindow::CollectAccessItems(UIAccessItem* items, size_t capacity, int keyboardStopsOnly) {
    if (!hwnd || !items) return 0;
    size_t count = 0;
    for (size_t i = 0; i < views.Size(); ++i) {
        CUIView* view = views.At(i);
        if (!PageIsShown(view)) continue;
        for (size_t c = 0; c < view->controls.Size() && count < capacity; ++c) {
            CUIControl* control = view->controls.At(c);
            if (!control || !control->page || !control->visible) continue;
            if (keyboardStopsOnly) {
                if (!control->IsKeyboardStop()) continue;
            } else {
                UIAccessFacts facts;
                control->DescribeAccess(&facts);
                if (facts.role == kAccessRoleNone) continue;
            }
            int left = view->x + control->x, top = view->y + control->y;
            items[count].control = control;
            items[count].rect = RECT{left, top, left + control->width, top + control->height};
            ++count;
        }
    }
    SortReadingOrder(items, count);
    return count;
}

int CUIWindow::MoveKeyboardFocus(int backwards) {
    UIAccessItem stops[kMaxAccessItems];
    size_t count = CollectAccessItems(stops, kMaxAccessItems, 1);
    int current = -1;
    for (size_t i = 0; i < count; ++i)
        if (stops[i].control == focusedControl) current = static_cast<int>(i);
    int next = NextStopIndex(count, current, backwards);
    if (next < 0) return 0;
    if (next == current) {
        // The only stop: it keeps the focus, and the cue may have just been switched on.
        InvalidateAll();
        return 1;
    }
    return FocusByKeyboard(stops[next].control);
}

int CUIWindow::FocusByKeyboard(CUIControl* control) {
    int moved = SetFocusControl(control);
    if (moved) control->OnKeyboardFocus();
    InvalidateAll();
    return moved;
}

int CUIWindow::AcceptsAccessActions() { return hwnd && ::IsWindowEnabled(hwnd); }

int CUIWindow::KeyboardWalk(UINT message, WPARAM w, LPARAM l) {
    if (!hwnd) return 0;
    CUIControl* focus = focusedControl;
    UIAccessFacts facts;
    // A control on a page that was hidden keeps the pointer but must not act.
    if (focus && focus->IsKeyboardStop() && PageIsShown(focus->page)) focus->DescribeAccess(&facts);
    else focus = nullptr;
    UIAccessItem stops[kMaxAccessItems];
    int hasStops = message == WM_KEYDOWN && w == VK_TAB &&
                   CollectAccessItems(stops, kMaxAccessItems, 1) > 0;
    int shift = ::GetKeyState(VK_SHIFT) < 0;
    int repeat = (l & 0x40000000) != 0;
    switch (keyboard.Decide(message, w, shift, repeat, facts.role, hasStops)) {
    case kKeyboardFocusNext:
        MoveKeyboardFocus(0);
        return 1;
    case kKeyboardFocusPrevious:
        MoveKeyboardFocus(1);
        return 1;
    case kKeyboardPress:
        // The action may destroy the control, its page or the window.
        if (focus) focus->DoDefaultAction();
        return 1;
    case kKeyboardSwallow: return 1;
    default: return 0;
    }
}

void CUIWindow::PaintFocusCue(UIGraphics* graphics) {
    if (!keyboard.CuesShown() || !focusedControl || !graphics) return;
    CUIControl* control = focusedControl;
    CUIView* view = control->page;
    if (!control->visible || !PageIsShown(view) || !views.Contains(view)) return;
    GraphicsDc dc(graphics);
    if (!dc.get()) return;
    GdiObject brush(::CreateSolidBrush(kFocusCueColor));
    if (!brush) return;
    const int gap = scale_.Px(kFocusCueGap);
    RECT cue = {view->x + control->x - gap, view->y + control->y - gap,
                view->x + control->x + control->width + gap,
                view->y + control->y + control->height + gap};
    // A line one pixel wide at 96 DPI, as many wide as that pixel covers at the window's scale.
    for (int line = scale_.Px(1); line > 0 && cue.left < cue.right && cue.top < cue.bottom; --line) {
        ::FrameRect(dc.get(), &cue, static_cast<HBRUSH>(brush.get()));
        ::InflateRect(&cue, -1, -1);
    }
}

void CUIWindow::NotifyAccessEvent(CUIControl* control, DWORD event) {
    if (!hwnd) return;
    if (!control) {
        ::NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    UIAccessItem items[kMaxAccessItems];
    size_t count = CollectAccessItems(items, kMaxAccessItems, 0);
    for (size_t i = 0; i < count; ++i) {
        if (items[i].control != control) continue;
        ::NotifyWinEvent(event, hwnd, OBJID_CLIENT, control->GetAccessId());
        return;
    }
}

int CUIWindow::PostDefaultAction(CUIControl* control) {
    if (!hwnd || !control || !control->GetAccessId()) return 0;
    return ::PostMessageW(hwnd, WM_UI_DEFAULT_ACTION, static_cast<WPARAM>(control->GetAccessId()), 0) ? 1 : 0;
}

void CUIWindow::RunDefaultAction(WPARAM w) {
    // A modal loop (the folder picker's) dispatches the request too, while its caller waits on
    // the stack for the page it was called from: drop it then.
    if (!AcceptsAccessActions()) return;
    // The control may have gone since the request was queued: act only on one still shown.
    UIAccessItem items[kMaxAccessItems];
    size_t count = CollectAccessItems(items, kMaxAccessItems, 0);
    for (size_t i = 0; i < count; ++i) {
        CUIControl* control = items[i].control;
        if (static_cast<WPARAM>(control->GetAccessId()) != w) continue;
        if (control->TakesInput()) control->DoDefaultAction();
        return;
    }
}

LRESULT CUIWindow::AnswerGetObject(WPARAM w, LPARAM l) {
    if (!hwnd || static_cast<LONG>(l) != static_cast<LONG>(OBJID_CLIENT))
        return ::DefWindowProcW(hwnd, WM_GETOBJECT, w, l);
    if (!accessible) {
        // The object is handed to the screen reader's process through the component library.
        if (!comLibrary) comLibrary.reset(new (std::nothrow) ComInitialization());
        if (!comLibrary || !comLibrary->usable()) return ::DefWindowProcW(hwnd, WM_GETOBJECT, w, l);
        accessible.attach(CUIAccessibleWindow::Create(this));
        if (!accessible) return ::DefWindowProcW(hwnd, WM_GETOBJECT, w, l);
    }
    return ::LresultFromObject(IID_IAccessible, w, static_cast<IAccessible*>(accessible.get()));
}

void CUIWindow::ReleaseAccessible() {
    if (accessible) {
        accessible.get()->Disconnect();
        // Proxies in other processes get an error from now on instead of reaching a window
        // that is gone.
        ::CoDisconnectObject(static_cast<IAccessible*>(accessible.get()), 0);
        accessible.reset();
    }
    // The component library stays until the object goes: uninitialising it while the window
    // is being destroyed could wait on a screen reader's call in flight.
}
