/*
 * Paints a check box whose strip is chosen by the checked flag and whose frame and box rectangle
 * follow the visual state, and toggles it when the left button is released on the box or the
 * default action runs. Every change goes through SetCheck, which stores the flag, repaints, raises
 * a state-change event and only then calls the handler, since the handler may destroy the box and
 * nothing runs on it afterwards.
 */
#include "ui/check.h"

#include "ui/draw.h"

CUICheck::CUICheck()
    : checked(0), uncheckedFrameWidth(0), checkedFrameWidth(0), uncheckedFrameHeight(0),
      checkedFrameHeight(0) {}

// Each strip's width is divided by kStateCount to get one frame; the heights stay whole.
void CUICheck::MeasureImages() {
    MeasureImage(style->uncheckedImage, &uncheckedFrameWidth, &uncheckedFrameHeight);
    MeasureImage(style->checkedImage, &checkedFrameWidth, &checkedFrameHeight);
    uncheckedFrameWidth /= kStateCount;
    checkedFrameWidth /= kStateCount;
}

// imageRects is control-relative, like the point, so no offset is applied here.
int CUICheck::IsOnBox(int px, int py) const {
    if (!style) return 0;
    POINT point = {px, py};
    return ::PtInRect(&style->imageRects[state], point) ? 1 : 0;
}

void CUICheck::NotifyCheck() {
    CUICheckHandler* handler = style ? style->handler : nullptr;
    if (!handler) return;
    if (checked) handler->OnChecked(this);
    else handler->OnUnchecked(this);
}

int CUICheck::OnLButtonUp(int, int px, int py) {
    // Only the box toggles; a release on the caption just ends the press.
    int onBox = IsOnBox(px, py);
    SetState(kStateHover);
    // A box under the pointer means a style, and only an attached control gets clicks, so the
    // toggle always goes through.
    if (onBox) SetCheck(!checked);
    return 1;
}

// The strip and its frame sizes switch together with checked, and the box lands at
// imageRects[state] shifted by left and top; the caption is drawn two scaled pixels above its
// rectangle.
int CUICheck::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    UIImage* strip = checked ? style->checkedImage : style->uncheckedImage;
    int frameWidth = checked ? checkedFrameWidth : uncheckedFrameWidth;
    int frameHeight = checked ? checkedFrameHeight : uncheckedFrameHeight;
    RECT box = OffsetRectBy(style->imageRects[state], left, top);
    DrawImagePart(graphics, strip, static_cast<float>(frameWidth * state), 0,
                  static_cast<float>(frameWidth), static_cast<float>(frameHeight),
                  static_cast<float>(box.left), static_cast<float>(box.top),
                  static_cast<float>(box.right - box.left), static_cast<float>(box.bottom - box.top));
    if (!style->text.Empty()) {
        RECT label = OffsetRectBy(style->textRects[state], left, top);
        label.top -= Scale().Px(2);
        DrawTextOn(graphics, style->text.Get(), label, style->fonts[state],
                   style->textColors[state], 0);
    }
    return 1;
}

int CUICheck::OnDestroy() {
    ReleaseStyle();
    checked = 0;
    state = kStateNormal;
    uncheckedFrameWidth = checkedFrameWidth = 0;
    uncheckedFrameHeight = checkedFrameHeight = 0;
    return 1;
}

// Returning 0 for an unchanged value means no repaint, no event and no handler call, so setting
// the same value twice notifies once.
int CUICheck::SetCheck(int check) {
    if (!page || !style) return 0;
    unsigned char wanted = check ? 1 : 0;
    if (checked == wanted) return 0;
    checked = wanted;
    Invalidate();
    RaiseAccessEvent(EVENT_OBJECT_STATECHANGE);
    NotifyCheck();
    return 1;
}

void CUICheck::DescribeAccess(UIAccessFacts* facts) {
    facts->role = kAccessRoleCheckButton;
    if (style) facts->name = style->text.Get();
    facts->checked = checked;
    facts->action = checked ? L"清除" : L"选中";
    facts->focusable = 1;
}

int CUICheck::DoDefaultAction() {
    if (!page || !style) return 0;
    SetCheck(!checked);
    return 1;
}

int CUICheck::GetCheck(int* out) {
    if (!page || !style || !out) return 0;
    *out = checked ? 1 : 0;
    return 1;
}
