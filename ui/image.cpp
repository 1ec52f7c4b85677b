#include "ui/image.h"

#include "ui/draw.h"

using namespace Gdiplus;

CUIImage::CUIImage() : imageWidth(0), imageHeight(0) {}

void CUIImage::MeasureImages() { MeasureImage(style->image, &imageWidth, &imageHeight); }

int CUIImage::OnLButtonUp(int, int, int) {
    return style && style->listener ? style->listener->OnClick(this) : 0;
}

int CUIImage::OnLButtonDblClk(int, int, int) {
    return style && style->listener ? style->listener->OnDoubleClick(this) : 0;
}

int CUIImage::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    if (!style->image) return 1;
    DllExports::GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
    DrawImagePart(graphics, style->image, 0, 0, static_cast<float>(imageWidth),
                  static_cast<float>(imageHeight), static_cast<float>(left),
                  static_cast<float>(top), static_cast<float>(width), static_cast<float>(height));
    return 1;
}

int CUIImage::OnDestroy() {
    ReleaseStyle();
    imageWidth = imageHeight = 0;
    return 1;
}

void CUIImage::DescribeAccess(UIAccessFacts* facts) { facts->role = kAccessRoleGraphic; }
