#include "ui/styles.h"

static const COLORREF kDefaultTextColor = 0x5A5A5A;
// Normal, hover, pressed, disabled.
static const COLORREF kStateTextColors[kStateCount] = {0x5A5A5A, 0x464646, 0x6E6E6E, 0xCCCCCC};

template <typename T, size_t N>
static void CopyArray(T (&dst)[N], const T (&src)[N]) {
    for (size_t i = 0; i < N; ++i) dst[i] = src[i];
}

template <typename T, size_t N>
static void FillArray(T (&dst)[N], const T& value) {
    for (size_t i = 0; i < N; ++i) dst[i] = value;
}

static HFONT StockFont(int which) { return static_cast<HFONT>(::GetStockObject(which)); }

ButtonStyle::ButtonStyle() {
    FillArray(textColors, kDefaultTextColor);
    FillArray(fonts, StockFont(DEVICE_DEFAULT_FONT));
}

TextStyle::TextStyle() {
    CopyArray(textColors, kStateTextColors);
    FillArray(fonts, StockFont(ANSI_VAR_FONT));
}

CheckStyle::CheckStyle() {
    CopyArray(textColors, kStateTextColors);
    FillArray(fonts, StockFont(SYSTEM_FIXED_FONT));
    const RECT label = {18, 0, 78, 13};
    const RECT box = {0, 0, 13, 13};
    FillArray(textRects, label);
    FillArray(imageRects, box);
}

ProgressStyle::ProgressStyle()
    : lowTextColor(0x5A5A5A), highTextColor(0xFFFFFF), font(StockFont(ANSI_VAR_FONT)),
      fillInsetX(1), fillInsetY(1), fillImage(nullptr), trackImage(nullptr), listener(nullptr) {}

ImageStyle::ImageStyle() : image(nullptr), listener(nullptr) {}
