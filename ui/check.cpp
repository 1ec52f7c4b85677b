#include "ui/check.h"

#include "ui/draw.h"

CUICheck::CUICheck()
    : checked(0), uncheckedFrameWidth(0), checkedFrameWidth(0), uncheckedFrameHeight(0),
      checkedFrameHeight(0), style(nullptr) {}

CUICheck::~CUICheck() { delete style; }

int CUICheck::OnCreate() { return style != nullptr; }

int CUICheck::SetStyle(const void* record) {
    CheckStyle* copy = CopyStyleRecord<CheckStyle>(record);
    if (!copy) return 0;
    delete style;
    style = copy;
    MeasureImage(style->uncheckedImage, &uncheckedFrameWidth, &uncheckedFrameHeight);
    MeasureImage(style->checkedImage, &checkedFrameWidth, &checkedFrameHeight);
    uncheckedFrameWidth /= kStateCount;
    checkedFrameWidth /= kStateCount;
    return 1;
}

int CUICheck::IsOnBox(int px, int py) const {
    if (!style) return 0;
    POINT point = {px, py};
    return ::PtInRect(&style->imageRects[state], point) ? 1 : 0;
}

int CUICheck::OnLButtonUp(int, int px, int py) {
    // Only the box toggles; a release on the caption just ends the press.
    int onBox = IsOnBox(px, py);
    SetState(kStateHover);
    if (!onBox) return 1;
    checked = !checked;
    Invalidate();
    // The handler may destroy this box: nothing touches it afterwards.
    CUICheckHandler* handler = style->handler;
    if (handler) {
        if (checked) handler->OnChecked(this);
        else handler->OnUnchecked(this);
    }
    return 1;
}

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
        label.top -= 2;
        DrawTextOn(graphics, style->text.Get(), label, style->fonts[state],
                   style->textColors[state], 0);
    }
    return 1;
}

int CUICheck::OnDestroy() {
    delete style;
    style = nullptr;
    checked = 0;
    state = kStateNormal;
    uncheckedFrameWidth = checkedFrameWidth = 0;
    uncheckedFrameHeight = checkedFrameHeight = 0;
    return 1;
}

int CUICheck::SetCheck(int check) {
    if (!page || !style) return 0;
    unsigned char wanted = check ? 1 : 0;
    if (checked == wanted) return 0;
    checked = wanted;
    Invalidate();
    if (style->handler) {
        if (checked) style->handler->OnChecked(this);
        else style->handler->OnUnchecked(this);
    }
    return 1;
}

int CUICheck::GetCheck(int* out) {
    if (!page || !style || !out) return 0;
    *out = checked ? 1 : 0;
    return 1;
}

int CUICheck::GetStyle(CheckStyle** out) {
    if (!out || !style) return 0;
    *out = style;
    return 1;
}
