#include "ui/button.h"

#include "base/text.h"
#include "ui/draw.h"

CUIButton::CUIButton() : frameWidth(0), frameHeight(0), style(nullptr) {}

CUIButton::~CUIButton() { delete style; }

void CUIButton::MeasureFrames() {
    int imageWidth = 0;
    MeasureImage(style ? style->image : nullptr, &imageWidth, &frameHeight);
    frameWidth = imageWidth / kStateCount;
}

int CUIButton::OnCreate() { return style != nullptr; }

int CUIButton::SetStyle(const void* record) {
    ButtonStyle* copy = CopyStyleRecord<ButtonStyle>(record);
    if (!copy) return 0;
    delete style;
    style = copy;
    MeasureFrames();
    return 1;
}

int CUIButton::OnLButtonUp(int, int, int) {
    SetState(kStateHover);
    // The handler may destroy this button: nothing touches it afterwards.
    if (style && style->handler) style->handler->OnClick(this);
    return 1;
}

int CUIButton::OnLButtonDblClk(int, int, int) {
    if (style && style->handler) style->handler->OnDoubleClick(this);
    return 1;
}

int CUIButton::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    int drawn = DrawImagePart(graphics, style->image, static_cast<float>(frameWidth * state), 0,
                              static_cast<float>(frameWidth), static_cast<float>(frameHeight),
                              static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(width), static_cast<float>(height));
    if (!style->text.Empty() &&
        DrawTextOn(graphics, style->text.Get(), OffsetRectBy(style->textRects[state], left, top),
                   style->fonts[state], style->textColors[state], 0))
        return 1;
    return drawn;
}

int CUIButton::OnDestroy() {
    delete style;
    style = nullptr;
    state = kStateNormal;
    frameWidth = frameHeight = 0;
    return 1;
}

int CUIButton::SetText(const wchar_t* text) {
    if (!page || !style || !style->text.Assign(text)) return 0;
    Invalidate();
    return 1;
}

int CUIButton::GetText(wchar_t* buffer, size_t capacity) {
    if (!page || !style || !buffer || !capacity) return 0;
    CopyText(buffer, capacity, style->text.Get());
    return 1;
}

int CUIButton::SetTextColors(const COLORREF colors[kStateCount]) {
    if (!page || !style || !colors) return 0;
    for (int i = 0; i < kStateCount; ++i) style->textColors[i] = colors[i];
    Invalidate();
    return 1;
}

int CUIButton::GetTextColors(COLORREF colors[kStateCount]) {
    if (!page || !style || !colors) return 0;
    for (int i = 0; i < kStateCount; ++i) colors[i] = style->textColors[i];
    return 1;
}

int CUIButton::SetFonts(const HFONT fonts[kStateCount]) {
    if (!page || !style || !fonts) return 0;
    for (int i = 0; i < kStateCount; ++i) style->fonts[i] = fonts[i];
    Invalidate();
    return 1;
}

int CUIButton::GetFonts(HFONT fonts[kStateCount]) {
    if (!page || !style || !fonts) return 0;
    for (int i = 0; i < kStateCount; ++i) fonts[i] = style->fonts[i];
    return 1;
}

int CUIButton::SetTextRects(const RECT rects[kStateCount]) {
    if (!page || !style || !rects) return 0;
    for (int i = 0; i < kStateCount; ++i) style->textRects[i] = rects[i];
    Invalidate();
    return 1;
}

int CUIButton::GetTextRects(RECT rects[kStateCount]) {
    if (!page || !style || !rects) return 0;
    for (int i = 0; i < kStateCount; ++i) rects[i] = style->textRects[i];
    return 1;
}

int CUIButton::SetImage(UIImage* image) {
    if (!page || !style) return 0;
    style->image = image;
    MeasureFrames();
    Invalidate();
    return 1;
}

int CUIButton::GetImage(UIImage** out) {
    if (!page || !style || !out) return 0;
    *out = style->image;
    return 1;
}

int CUIButton::GetStyle(ButtonStyle** out) {
    if (!out || !style) return 0;
    *out = style;
    return 1;
}
