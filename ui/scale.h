#pragma once
// The window is laid out in pixels of a 96-DPI screen; on a scaled screen every length is that
// length times the window's DPI over 96. One rounding rule holds throughout: a coordinate is
// scaled as a distance from its own origin (the client area for a page, the page for a
// control, the control for a part of it) and rounded to the nearest pixel, halves away from
// zero; a width or height is the distance between its two scaled edges. Neighbours that share
// an edge at 96 DPI therefore share it at every scale: nothing overlaps and nothing gaps.
#include <windows.h>

struct UIScale {
    static const int kBaseDpi = 96;

    int dpi = kBaseDpi;

    // A coordinate or a free-standing length (a font height, a margin, a line).
    int Px(int length) const;
    // A rectangle given as edges (left, top, right, bottom).
    RECT Edges(const RECT& rect) const;
    // A rectangle given as x, y, width, height: the width and height follow the edges.
    void Place(int x, int y, int width, int height, int* outX, int* outY, int* outWidth,
               int* outHeight) const;
    int IsBase() const { return dpi == kBaseDpi; }
};

// A DPI the platform reported, or 96 for one no screen has (0, a negative or an absurd value).
int SaneDpi(int dpi);

// The scale of the drawn images to use at dpi, in percent: 100, 150 or 200. The nearest scale
// at or above dpi is drawn down (sharper than drawing a smaller one up); above 200 % the
// largest is drawn up.
int ImageScalePercent(int dpi);
