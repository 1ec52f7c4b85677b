/*
 * Paints an image button and its caption, forwards left releases and double clicks to the style's
 * handler, and reads or replaces the style's caption, per-state colors, fonts, text rectangles and
 * image strip. The strip is cut into kStateCount equal frames, and the current state picks both
 * the frame and the per-state caption look. Every accessor returns 0 and changes nothing unless
 * the button sits on a page and has a style.
 */
#include "ui/button.h"

#include "base/text.h"
#include "ui/draw.h"

CUIButton::CUIButton() : frameWidth(0), frameHeight(0) {}

// The strip's width is split evenly over the states: a 400-pixel strip over four states gives
// frameWidth 100, while frameHeight keeps the full strip height.
void CUIButton::MeasureImages() {
    int imageWidth = 0;
    MeasureImage(style ? style->image : nullptr, &imageWidth, &frameHeight);
    frameWidth = imageWidth / kStateCount;
}

int CUIButton::OnLButtonUp(int, int, int) {
    return ReleaseWithClick(style ? style->handler : nullptr);
}

int CUIButton::OnLButtonDblClk(int, int, int) {
    return ReportDoubleClick(style ? style->handler : nullptr);
}

// The frame at index state is read from x = frameWidth * state (state 2 with 100-pixel frames
// reads 200 to 300) and stretched over the whole control. The result is 1 once the caption draws,
// otherwise whatever the image draw returned.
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

// Resetting state and the frame sizes lets a later Create start from a fresh button.
int CUIButton::OnDestroy() {
    ReleaseStyle();
    state = kStateNormal;
    frameWidth = frameHeight = 0;
    return 1;
}

// The name-change event matters because DescribeAccess reports the caption as the accessible name.
int CUIButton::SetText(const wchar_t* text) {
    if (!page || !style || !style->text.Assign(text)) return 0;
    Invalidate();
    RaiseAccessEvent(EVENT_OBJECT_NAMECHANGE);
    return 1;
}

void CUIButton::DescribeAccess(UIAccessFacts* facts) {
    facts->role = kAccessRolePushButton;
    if (style) facts->name = style->text.Get();
    facts->action = L"按下";
    facts->focusable = 1;
}

int CUIButton::DoDefaultAction() {
    if (!page || !style) return 0;
    // The handler may destroy the button: nothing touches it afterwards.
    if (style->handler) style->handler->OnClick(this);
    return 1;
}

int CUIButton::GetText(wchar_t* buffer, size_t capacity) {
    if (!page || !style || !buffer || !capacity) return 0;
    CopyText(buffer, capacity, style->text.Get());
    return 1;
}

// values must hold kStateCount entries; they are copied through the member pointer, then one
// repaint shows the new look.
template <typename T>
int CUIButton::ReplacePerState(T (ButtonLook::*field)[kStateCount], const T* values) {
    if (!page || !style || !values) return 0;
    for (int i = 0; i < kStateCount; ++i) (style->*field)[i] = values[i];
    Invalidate();
    return 1;
}

template <typename T>
int CUIButton::ReadPerState(T (ButtonLook::*field)[kStateCount], T* out) {
    if (!page || !style || !out) return 0;
    for (int i = 0; i < kStateCount; ++i) out[i] = (style->*field)[i];
    return 1;
}

int CUIButton::SetTextColors(const COLORREF colors[kStateCount]) {
    return ReplacePerState(&ButtonStyle::textColors, colors);
}
int CUIButton::GetTextColors(COLORREF colors[kStateCount]) {
    return ReadPerState(&ButtonStyle::textColors, colors);
}
int CUIButton::SetFonts(const HFONT fonts[kStateCount]) {
    return ReplacePerState(&ButtonStyle::fonts, fonts);
}
int CUIButton::GetFonts(HFONT fonts[kStateCount]) { return ReadPerState(&ButtonStyle::fonts, fonts); }
int CUIButton::SetTextRects(const RECT rects[kStateCount]) {
    return ReplacePerState(&ButtonStyle::textRects, rects);
}
int CUIButton::GetTextRects(RECT rects[kStateCount]) {
    return ReadPerState(&ButtonStyle::textRects, rects);
}

// The frames are measured again before the repaint so OnPaint slices the new strip with the new
// frame size.
int CUIButton::SetImage(UIImage* image) {
    if (!page || !style) return 0;
    style->image = image;
    MeasureImages();
    Invalidate();
    return 1;
}

int CUIButton::GetImage(UIImage** out) {
    if (!page || !style || !out) return 0;
    *out = style->image;
    return 1;
}
