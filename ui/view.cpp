#include "ui/view.h"

#include "ui/control.h"
#include "ui/window.h"

CUIView::CUIView()
    : id(0), x(0), y(0), width(0), height(0), hovered(0), visible(0), window(nullptr) {}

CUIView::~CUIView() = default;

int CUIView::OnCreate() { return 0; }
int CUIView::OnMoving(int, int) { return 1; }
int CUIView::OnSizing(int, int) { return 1; }
int CUIView::OnMouseEnter() { return 0; }
int CUIView::OnPaint(UIGraphics*, int, int, int, int) { return 0; }
int CUIView::OnDestroy() { return 0; }
int CUIView::OnScaleChanged() { return 0; }

int CUIView::Create(CUIWindow* owner, int pageId, int show, int, int, int left, int top,
                    int pageWidth, int pageHeight) {
    if (window || !owner) return 0;
    window = owner;
    visible = show ? 1 : 0;
    x = left;
    y = top;
    width = pageWidth;
    height = pageHeight;
    id = pageId;
    // The page builds its controls here, before it is in the window's list.
    if (OnCreate() && window && window->AddView(this, visible)) return 1;
    Detach();
    return 0;
}

int CUIView::InvalidateWindow() { return window ? window->InvalidateAll() : 0; }

int CUIView::SetSize(int newWidth, int newHeight) {
    if (!window) return 0;
    if (newWidth == width && newHeight == height) return 0;
    if (!OnSizing(newWidth, newHeight)) return 0;
    width = newWidth;
    height = newHeight;
    InvalidateWindow();
    return 1;
}

int CUIView::Place(int left, int top, int newWidth, int newHeight) {
    if (!window) return 0;
    x = left;
    y = top;
    width = newWidth;
    height = newHeight;
    InvalidateWindow();
    return 1;
}

int CUIView::Show() {
    if (!window || visible) return 0;
    visible = 1;
    InvalidateWindow();
    // Its controls join the window's accessible tree.
    window->NotifyAccessEvent(nullptr, EVENT_OBJECT_REORDER);
    return 1;
}

int CUIView::Hide() {
    if (!window || !visible) return 0;
    visible = 0;
    InvalidateWindow();
    window->NotifyAccessEvent(nullptr, EVENT_OBJECT_REORDER);
    return 1;
}

int CUIView::Destroy() {
    if (!window) return 0;
    window->RemoveView(this, visible);
    OnDestroy();
    Detach();
    return 1;
}

int CUIView::Detach() {
    if (!window) return 0;
    window = nullptr;
    controls.Clear();
    visible = 0;
    hovered = 0;
    x = y = width = height = 0;
    id = 0;
    return 1;
}

int CUIView::AddControl(CUIControl* control, int redraw) {
    if (!window) return 0;
    if (!controls.InsertFront(control)) return 0;
    if (visible && redraw) InvalidateWindow();
    return 1;
}

int CUIView::RemoveControl(CUIControl* control, int redraw) {
    if (!window || !controls.Remove(control)) return 0;
    if (visible && redraw) InvalidateWindow();
    return 1;
}
