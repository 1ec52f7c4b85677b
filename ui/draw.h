#pragma once
// Drawing helpers shared by the controls: images through GDI+ with seamless scaling, text
// through GDI on the device context borrowed from the GDI+ graphics.
#include <windows.h>

#include "base/gdiplus_scopes.h"
#include "ui/gdiplus_types.h"

// Width and height of an image in pixels; 0, 0 without one.
void MeasureImage(UIImage* image, int* outWidth, int* outHeight);

// Draws the source rectangle of image stretched over the destination rectangle, with
// tile-flip wrapping so that scaled frames get no seams at their edges. Returns non-zero when
// drawn.
int DrawImagePart(UIGraphics* graphics, UIImage* image, float srcX, float srcY, float srcWidth,
                  float srcHeight, float dstX, float dstY, float dstWidth, float dstHeight);

// The images are drawn for several scales; each carries the DPI it was drawn for as its
// resolution (96 unless the loader said otherwise). length pixels of image, in pixels of a
// window at dpi.
int ImageLengthAt(UIImage* image, int length, int dpi);

// Draws a frame made of three slices of image side by side, the first at srcX, each sliceWidth
// by sliceHeight: the two ends endWidth wide at the left and right of the destination, the
// middle stretched between them; all three stretched to its height. Returns non-zero when any
// slice was drawn.
int DrawThreeSlices(UIGraphics* graphics, UIImage* image, int srcX, int sliceWidth,
                    int sliceHeight, int endWidth, int x, int y, int width, int height);

// Draws text on dc in rect with the given font and colour, restoring both afterwards.
int DrawTextInDc(HDC dc, const wchar_t* text, RECT rect, HFONT font, COLORREF color, UINT format);

// Draws text with GDI in rect (absolute) in the given font and colour. Returns non-zero when
// a device context could be had and the text was drawn.
int DrawTextOn(UIGraphics* graphics, const wchar_t* text, RECT rect, HFONT font, COLORREF color,
               UINT format);

// RECT helper: rect moved by (dx, dy).
inline RECT OffsetRectBy(const RECT& rect, int dx, int dy) {
    RECT moved = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    return moved;
}
