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

ButtonStyle::ButtonStyle() : textRects(), image(nullptr), handler(nullptr) {
    FillArray(textColors, kDefaultTextColor);
    FillArray(fonts, StockFont(DEVICE_DEFAULT_FONT));
}

int ButtonStyle::CopyFrom(const ButtonStyle& other) {
    if (!text.Assign(other.text)) return 0;
    CopyArray(textColors, other.textColors);
    CopyArray(fonts, other.fonts);
    CopyArray(textRects, other.textRects);
    image = other.image;
    handler = other.handler;
    return 1;
}

TextStyle::TextStyle() : handler(nullptr), refreshIntervalMs(0) {
    CopyArray(textColors, kStateTextColors);
    FillArray(fonts, StockFont(ANSI_VAR_FONT));
}

int TextStyle::CopyFrom(const TextStyle& other) {
    if (!text.Assign(other.text)) return 0;
    CopyArray(textColors, other.textColors);
    CopyArray(fonts, other.fonts);
    handler = other.handler;
    refreshIntervalMs = other.refreshIntervalMs;
    return 1;
}

CheckStyle::CheckStyle() : uncheckedImage(nullptr), checkedImage(nullptr), handler(nullptr) {
    CopyArray(textColors, kStateTextColors);
    FillArray(fonts, StockFont(SYSTEM_FIXED_FONT));
    const RECT label = {18, 0, 78, 13};
    const RECT box = {0, 0, 13, 13};
    FillArray(textRects, label);
    FillArray(imageRects, box);
}

int CheckStyle::CopyFrom(const CheckStyle& other) {
    if (!text.Assign(other.text)) return 0;
    CopyArray(textColors, other.textColors);
    CopyArray(fonts, other.fonts);
    CopyArray(textRects, other.textRects);
    uncheckedImage = other.uncheckedImage;
    checkedImage = other.checkedImage;
    CopyArray(imageRects, other.imageRects);
    handler = other.handler;
    return 1;
}

ProgressStyle::ProgressStyle()
    : lowTextColor(0x5A5A5A), highTextColor(0xFFFFFF), font(StockFont(ANSI_VAR_FONT)),
      fillInsetX(1), fillInsetY(1), fillImage(nullptr), trackImage(nullptr), listener(nullptr) {}

// The progress and image records hold only plain values and pointers they do not own, so a
// member-wise copy is the whole copy.
int ProgressStyle::CopyFrom(const ProgressStyle& other) {
    *this = other;
    return 1;
}

ImageStyle::ImageStyle() : image(nullptr), listener(nullptr) {}

int ImageStyle::CopyFrom(const ImageStyle& other) {
    *this = other;
    return 1;
}
