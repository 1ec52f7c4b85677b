/*
 * Base of every control: it keeps the position, size, flags and the page it sits on, and a null
 * page means detached, in which case nearly every method returns 0 and does nothing. Create
 * attaches, applies the style, runs OnCreate and adds the control to its page before taking a
 * fresh access id; Destroy takes it off the page and window and detaches, so the same object can
 * be created again. The On...ing hooks veto a change by returning nonzero, the On...ed hooks
 * follow it, and the defaults here veto nothing.
 */
#include "ui/control.h"

#include "base/gdi_scopes.h"
#include "ui/view.h"
#include "ui/window.h"

CUIControl::CUIControl()
    : id(0), x(0), y(0), width(0), height(0), hovered(0), visible(0), focused(0), enabled(0),
      page(nullptr), userData(0), reserved(0), tabStop(1), accessId(0) {}

CUIControl::~CUIControl() = default;

// Every field returns to its constructor value, so Create's page check passes again and the old
// access id is dropped.
void CUIControl::Detach() {
    page = nullptr;
    userData = 0;
    id = 0;
    x = y = width = height = 0;
    hovered = 0;
    visible = 0;
    focused = 0;
    enabled = 0;
    accessName.Clear();
    tabStop = 1;
    accessId = 0;
}

int CUIControl::Create(CUIView* owner, int controlId, int left, int top, int controlWidth,
                       int controlHeight, int show, int enable, int, const void* record) {
    if (page || !owner) return 0;
    page = owner;
    id = controlId;
    // Show and Hide run after page is set so their checks pass; the resulting visible flag is what
    // AddControl receives.
    if (show) Show(); else Hide();
    if (enable) {
        Enable();
    } else {
        // A new control is already disabled, so Disable would refuse; its look must still say so.
        OnDisabled();
    }
    // SetRect raises neither OnMoved nor OnSized; both run below, only after the control is
    // registered.
    SetRect(left, top, controlWidth, controlHeight);
    // A control whose style cannot be applied, or that refuses in OnCreate, is left detached
    // so that it can be created again.
    if (!ApplyStyle(record) || !OnCreate() || !page->AddControl(this, visible)) {
        OnDestroy();
        Detach();
        return 0;
    }
    // AddControl succeeded, so the page is in a window.
    accessId = page->GetWindow()->NewAccessId();
    OnMoved();
    OnSized();
    return 1;
}

// Refuses when already visible or when OnShowing returns nonzero.
int CUIControl::Show() {
    if (!page || visible || OnShowing()) return 0;
    visible = 1;
    Invalidate();
    OnShown();
    return 1;
}

int CUIControl::IsVisible(int* out) {
    if (!page || !out) return 0;
    *out = visible;
    return 1;
}

// Unlike Show, Hide does not check the flag, so hiding a hidden control still runs OnHiding and
// OnHidden and returns 1.
int CUIControl::Hide() {
    if (!page || OnHiding()) return 0;
    // Invalidate needs the control visible to reach the window: repaint before clearing.
    Invalidate();
    visible = 0;
    OnHidden();
    return 1;
}

int CUIControl::IsHidden(int* out) {
    if (!page || !out) return 0;
    *out = !visible;
    return 1;
}

// Enable and Disable refuse a change to the current value, so their On...ed hooks run only on a
// real change.
int CUIControl::Enable() {
    if (!page || enabled || OnEnabling()) return 0;
    enabled = 1;
    OnEnabled();
    return 1;
}

int CUIControl::IsEnabled(int* out) {
    if (!page || !out) return 0;
    *out = enabled;
    return 1;
}

int CUIControl::IsDisabled(int* out) {
    if (!page || !out) return 0;
    *out = !enabled;
    return 1;
}

int CUIControl::Disable() {
    if (!page || !enabled || OnDisabling()) return 0;
    enabled = 0;
    OnDisabled();
    return 1;
}

// Only a visible, enabled, unfocused control asks; the window's SetFocusControl gives the result.
int CUIControl::SetFocus() {
    if (!page || !visible || !enabled || focused) return 0;
    CUIWindow* window = page->GetWindow();
    return window ? window->SetFocusControl(this) : 0;
}

int CUIControl::KillFocus() {
    if (!page || !focused) return 0;
    CUIWindow* window = page->GetWindow();
    return window ? window->KillFocusControl(this) : 0;
}

int CUIControl::IsFocused(int* out) {
    if (!page || !out) return 0;
    *out = focused;
    return 1;
}

// An unchanged position returns 0 before OnMoving is asked; SetSize behaves the same for the size.
int CUIControl::SetPosition(int newX, int newY) {
    if (!page || (newX == x && newY == y) || OnMoving(newX, newY)) return 0;
    x = newX;
    y = newY;
    Invalidate();
    OnMoved();
    return 1;
}

int CUIControl::GetPosition(int* outX, int* outY) {
    if (!page) return 0;
    if (outX) *outX = x;
    if (outY) *outY = y;
    return 1;
}

int CUIControl::SetSize(int newWidth, int newHeight) {
    if (!page || (newWidth == width && newHeight == height) || OnSizing(newWidth, newHeight))
        return 0;
    width = newWidth;
    height = newHeight;
    Invalidate();
    OnSized();
    return 1;
}

int CUIControl::GetSize(int* outWidth, int* outHeight) {
    if (!page) return 0;
    if (outWidth) *outWidth = width;
    if (outHeight) *outHeight = height;
    return 1;
}

// Unlike SetPosition and SetSize, no hook is asked or told; an unchanged rectangle returns 0
// without a repaint.
int CUIControl::SetRect(int newX, int newY, int newWidth, int newHeight) {
    if (!page) return 0;
    if (newX == x && newY == y && newWidth == width && newHeight == height) return 0;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    Invalidate();
    return 1;
}

int CUIControl::GetRect(int* outX, int* outY, int* outWidth, int* outHeight) {
    if (!page) return 0;
    GetPosition(outX, outY);
    GetSize(outWidth, outHeight);
    return 1;
}

int CUIControl::GetId(int* out) {
    if (!page || !out) return 0;
    *out = id;
    return 1;
}

int CUIControl::ApplyStyle(const void* record) { return page ? SetStyle(record) : 0; }
int CUIControl::QueryStyle(void* argument) { return page ? OnQueryStyle(argument) : 0; }

int CUIControl::SetUserData(int value) {
    if (!page) return 0;
    userData = value;
    return 1;
}

int CUIControl::GetUserData(int* out) {
    if (!page || !out) return 0;
    *out = userData;
    return 1;
}

// The whole window is repainted, not only this control; a hidden control or a page not shown
// returns 0, which is why Hide repaints before clearing visible.
int CUIControl::Invalidate() {
    if (!page || !visible || !page->IsShown()) return 0;
    CUIWindow* window = page->GetWindow();
    return window ? window->InvalidateAll() : 0;
}

// The result of GetTextExtentPointW is not checked, so 1 only means the arguments were present.
int CUIControl::MeasureText(HDC dc, HFONT font, const wchar_t* text, int length, SIZE* outSize) {
    if (!page || !dc || !text || !outSize) return 0;
    SelectedObject selected(dc, font);
    ::GetTextExtentPointW(dc, text, length, outSize);
    return 1;
}

// A detached control gets a default-constructed UIScale.
UIScale CUIControl::Scale() {
    CUIWindow* window = GetWindow();
    return window ? window->Scale() : UIScale();
}

int CUIControl::IsOnPage(CUIView* view) { return page && view == page; }
CUIView* CUIControl::GetPage() { return page; }
int CUIControl::IsOnWindow(CUIWindow* window) { return page && window && page->GetWindow() == window; }
CUIWindow* CUIControl::GetWindow() { return page ? page->GetWindow() : nullptr; }

// The page removes the control with its current visibility, the window forgets it, OnDestroy runs,
// and Detach comes last so those steps still see the page.
int CUIControl::Destroy() {
    if (!page) return 0;
    page->RemoveControl(this, visible);
    if (CUIWindow* window = page->GetWindow()) window->ForgetControl(this);
    OnDestroy();
    Detach();
    return 1;
}

// Defaults: OnCreate and SetStyle accept, and every On...ing hook returns 0 so nothing is vetoed.
int CUIControl::OnCreate() { return 1; }
int CUIControl::OnSpare() { return 0; }
int CUIControl::OnEnabling() { return 0; }
int CUIControl::OnEnabled() { return 0; }
int CUIControl::OnDisabling() { return 0; }
int CUIControl::OnDisabled() { return 0; }
int CUIControl::OnShowing() { return 0; }
int CUIControl::OnShown() { return 0; }
int CUIControl::OnHiding() { return 0; }
int CUIControl::OnHidden() { return 0; }
int CUIControl::OnMoving(int, int) { return 0; }
int CUIControl::OnMoved() { return 0; }
int CUIControl::OnSizing(int, int) { return 0; }
int CUIControl::OnSized() { return 0; }
int CUIControl::SetStyle(const void*) { return 1; }
int CUIControl::OnQueryStyle(void*) { return 1; }
int CUIControl::OnMouseEnter() { return 0; }
int CUIControl::OnSetFocus(int, int, int, int) { return 0; }
int CUIControl::OnKillFocus() { return 0; }
int CUIControl::OnPaint(UIGraphics*, int, int, int, int) { return 0; }
int CUIControl::OnDestroy() { return 0; }

void CUIControl::DescribeAccess(UIAccessFacts*) {}
int CUIControl::DoDefaultAction() { return 0; }
void CUIControl::OnKeyboardFocus() {}
void CUIControl::OnWindowFocusChanged(int) {}
void CUIControl::OnControlTimer() {}

// A name set on the control overrides the one DescribeAccess gives.
void CUIControl::GetAccessFacts(UIAccessFacts* facts) {
    DescribeAccess(facts);
    if (!accessName.Empty()) facts->name = accessName.Get();
}

// A keyboard stop needs tabStop, TakesInput and a focusable fact from DescribeAccess; a button or
// check box reports focusable 1.
int CUIControl::IsKeyboardStop() {
    if (!tabStop || !TakesInput()) return 0;
    UIAccessFacts facts;
    DescribeAccess(&facts);
    return facts.focusable;
}

// A detached control raises nothing.
void CUIControl::RaiseAccessEvent(DWORD event) {
    if (CUIWindow* window = GetWindow()) window->NotifyAccessEvent(this, event);
}
