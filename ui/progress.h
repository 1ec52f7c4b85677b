#pragma once
// CUIProgress: a progress bar drawn from a three-slice track image and a stretched fill
// image, with the percentage centred on it.
#include "ui/styled.h"

class CUIProgress : public CUIStyledControl<ProgressStyle, CUIControl> {
public:
    CUIProgress();

    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    // The percentage is the value.
    void DescribeAccess(UIAccessFacts* facts) override;

    // Sets the percentage (callers pass 0 to 100); repaints and tells the listener only when
    // the value changes.
    void SetPos(unsigned newPos);
    unsigned GetPos() const { return pos; }

    // The width of the filled part of a track width pixels wide at percentage pos, with the
    // given horizontal inset; 0 at 0 %.
    static float FillWidth(int width, int insetX, unsigned pos);
    // The percentage text's colour at pos.
    static COLORREF TextColor(const ProgressStyle& style, unsigned pos);

protected:
    void MeasureImages() override;

    unsigned pos;
    int fillWidth, fillHeight;
    int trackFrameWidth, trackHeight;
};
