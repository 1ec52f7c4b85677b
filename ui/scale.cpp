#include "ui/scale.h"

int UIScale::Px(int length) const {
    // MulDiv rounds halves away from zero; 64-bit products cannot overflow for any int.
    return ::MulDiv(length, dpi, kBaseDpi);
}

RECT UIScale::Edges(const RECT& rect) const {
    return RECT{Px(rect.left), Px(rect.top), Px(rect.right), Px(rect.bottom)};
}

void UIScale::Place(int x, int y, int width, int height, int* outX, int* outY, int* outWidth,
                    int* outHeight) const {
    const int left = Px(x), top = Px(y);
    if (outX) *outX = left;
    if (outY) *outY = top;
    if (outWidth) *outWidth = Px(x + width) - left;
    if (outHeight) *outHeight = Px(y + height) - top;
}

int SaneDpi(int dpi) { return dpi >= 48 && dpi <= 960 ? dpi : UIScale::kBaseDpi; }

int ImageScalePercent(int dpi) {
    if (dpi <= UIScale::kBaseDpi) return 100;
    if (dpi <= UIScale::kBaseDpi * 3 / 2) return 150;
    return 200;
}
