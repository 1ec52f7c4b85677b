/*
 * GDI+ images are measured and drawn through the flat DllExports calls, and GDI text is drawn on a
 * device context borrowed from a GDI+ graphics. DrawThreeSlices is built from three DrawImagePart
 * calls. ImageLengthAt turns a length in image pixels into window pixels by comparing the image's
 * own resolution with the window's DPI. DrawTextOn borrows the device context and hands it to
 * DrawTextInDc.
 */
#include "ui/draw.h"

#include "base/gdi_scopes.h"

using namespace Gdiplus;

void MeasureImage(UIImage* image, int* outWidth, int* outHeight) {
    UINT width = 0, height = 0;
    if (image) {
        // The statuses are ignored, so a failed query leaves that size at 0.
        DllExports::GdipGetImageWidth(image, &width);
        DllExports::GdipGetImageHeight(image, &height);
    }
    if (outWidth) *outWidth = static_cast<int>(width);
    if (outHeight) *outHeight = static_cast<int>(height);
}

int DrawImagePart(UIGraphics* graphics, UIImage* image, float srcX, float srcY, float srcWidth,
                  float srcHeight, float dstX, float dstY, float dstWidth, float dstHeight) {
    if (!graphics || !image) return 0;
    GpImageAttributes* attributes = nullptr;
    // The attributes are made for each call and disposed of after the draw, whether or not the
    // draw succeeded.
    if (DllExports::GdipCreateImageAttributes(&attributes) != Ok) return 0;
    // Mirrored tiling makes the pixels just outside the source rectangle copies of its edge,
    // so a stretched frame does not pick up its neighbour's colours at the seams.
    DllExports::GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0xFF000000, FALSE);
    GpStatus status = DllExports::GdipDrawImageRectRect(
        graphics, image, dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight,
        UnitPixel, attributes, nullptr, nullptr);
    DllExports::GdipDisposeImageAttributes(attributes);
    return status == Ok;
}

int ImageLengthAt(UIImage* image, int length, int dpi) {
    REAL resolution = 0;
    if (!image || DllExports::GdipGetImageHorizontalResolution(image, &resolution) != Ok) return length;
    // The resolution is rounded to the nearest whole DPI. For example, a length of 10 on an image
    // at 96 drawn at dpi 144 gives MulDiv(10, 144, 96) = 15.
    int imageDpi = static_cast<int>(resolution + 0.5f);
    // A resolution that is unknown or not positive, or one that equals dpi, keeps length as it is.
    if (imageDpi <= 0 || imageDpi == dpi) return length;
    return ::MulDiv(length, dpi, imageDpi);
}

int DrawThreeSlices(UIGraphics* graphics, UIImage* image, int srcX, int sliceWidth,
                    int sliceHeight, int endWidth, int x, int y, int width, int height) {
    const float sx = static_cast<float>(srcX);
    const float sw = static_cast<float>(sliceWidth), sh = static_cast<float>(sliceHeight);
    const float ew = static_cast<float>(endWidth);
    const float fy = static_cast<float>(y), fh = static_cast<float>(height);
    int drawn = 0;
    // The results are ORed, so a single slice drawn is enough for a non-zero return. For example,
    // with width 100 and endWidth 8, the ends cover x to x+8 and x+92 to x+100, and the middle is
    // 84 wide.
    drawn |= DrawImagePart(graphics, image, sx, 0, sw, sh, static_cast<float>(x), fy, ew, fh);
    drawn |= DrawImagePart(graphics, image, sx + sw, 0, sw, sh, static_cast<float>(x + endWidth),
                           fy, static_cast<float>(width - 2 * endWidth), fh);
    drawn |= DrawImagePart(graphics, image, sx + 2 * sw, 0, sw, sh,
                           static_cast<float>(x + width - endWidth), fy, ew, fh);
    return drawn;
}

int DrawTextInDc(HDC dc, const wchar_t* text, RECT rect, HFONT font, COLORREF color, UINT format) {
    if (!dc || !text) return 0;
    SelectedObject selectedFont(dc, font);
    COLORREF oldColor = ::SetTextColor(dc, color);
    ::DrawTextW(dc, text, -1, &rect, format);
    ::SetTextColor(dc, oldColor);
    return 1;
}

int DrawTextOn(UIGraphics* graphics, const wchar_t* text, RECT rect, HFONT font, COLORREF color,
               UINT format) {
    GraphicsDc dc(graphics);
    // When the graphics yields no device context, dc.get() is null and DrawTextInDc returns 0.
    return DrawTextInDc(dc.get(), text, rect, font, color, format);
}
