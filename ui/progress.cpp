#include "ui/progress.h"

#include "base/text.h"
#include "ui/draw.h"

using namespace Gdiplus;

CUIProgress::CUIProgress()
    : pos(0), fillWidth(0), fillHeight(0), trackFrameWidth(0), trackHeight(0) {}

void CUIProgress::MeasureImages() {
    MeasureImage(style->fillImage, &fillWidth, &fillHeight);
    MeasureImage(style->trackImage, &trackFrameWidth, &trackHeight);
    trackFrameWidth /= 3;
}

float CUIProgress::FillWidth(int width, int insetX, unsigned pos) {
    if (pos == 0) return 0.0f;
    // Never past the track, whatever value a caller passed.
    if (pos > 100) pos = 100;
    return static_cast<float>((width - 2 * insetX) / (100.0 / pos));
}

COLORREF CUIProgress::TextColor(const ProgressStyle& style, unsigned pos) {
    return pos > 50 ? style.highTextColor : style.lowTextColor;
}

void CUIProgress::SetPos(unsigned newPos) {
    if (!page || newPos == pos) return;
    pos = newPos;
    Invalidate();
    RaiseAccessEvent(EVENT_OBJECT_VALUECHANGE);
    if (style && style->listener) style->listener->OnPosChanged(this, pos);
}

int CUIProgress::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    DllExports::GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
    if (style->trackImage)
        DrawThreeSlices(graphics, style->trackImage, 0, trackFrameWidth, trackHeight,
                        ImageLengthAt(style->trackImage, trackFrameWidth, Scale().dpi), left, top,
                        width, height);
    if (style->fillImage && pos != 0) {
        DrawImagePart(graphics, style->fillImage, 0, 0, static_cast<float>(fillWidth),
                      static_cast<float>(fillHeight),
                      static_cast<float>(left + style->fillInsetX),
                      static_cast<float>(top + style->fillInsetY),
                      FillWidth(width, style->fillInsetX, pos),
                      static_cast<float>(height - 2 * style->fillInsetY));
    }
    wchar_t percent[16];
    FormatText(percent, 16, L"%u%%", pos);
    GraphicsDc dc(graphics);
    SIZE extent = {0, 0};
    MeasureText(dc.get(), style->font, percent, static_cast<int>(wcslen(percent)), &extent);
    RECT rect = {left, top + (height - extent.cy) / 2, left + width, top + height};
    DrawTextInDc(dc.get(), percent, rect, style->font, TextColor(*style, pos), DT_CENTER);
    return 1;
}

int CUIProgress::OnDestroy() {
    ReleaseStyle();
    pos = 0;
    fillWidth = fillHeight = trackFrameWidth = trackHeight = 0;
    return 1;
}

void CUIProgress::DescribeAccess(UIAccessFacts* facts) {
    facts->role = kAccessRoleProgressBar;
    FormatText(facts->valueText, sizeof(facts->valueText) / sizeof(facts->valueText[0]), L"%u%%", pos);
    facts->value = facts->valueText;
}
