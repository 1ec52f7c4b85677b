#pragma once
// CUIImage: a picture stretched over the control. Clicks count as consumed only when a
// listener says so, so a page under a plain picture still sees them.
#include "ui/styled.h"

class CUIImage : public CUIStyledControl<ImageStyle, CUIControl> {
public:
    CUIImage();

    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    void DescribeAccess(UIAccessFacts* facts) override;

protected:
    void MeasureImages() override;

    int imageWidth, imageHeight;
};
