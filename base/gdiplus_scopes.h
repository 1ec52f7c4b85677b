#pragma once
// Scopes for GDI+ objects of the flat API.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

// A GDI+ graphics object drawing into a device context, deleted on scope exit.
class GdiplusGraphics {
public:
    explicit GdiplusGraphics(HDC dc) {
        if (dc && Gdiplus::DllExports::GdipCreateFromHDC(dc, &graphics_) != Gdiplus::Ok) graphics_ = nullptr;
    }
    ~GdiplusGraphics() {
        if (graphics_) Gdiplus::DllExports::GdipDeleteGraphics(graphics_);
    }
    GdiplusGraphics(const GdiplusGraphics&) = delete;
    GdiplusGraphics& operator=(const GdiplusGraphics&) = delete;
    Gdiplus::GpGraphics* get() const { return graphics_; }

private:
    Gdiplus::GpGraphics* graphics_ = nullptr;
};

// The device context behind a GDI+ graphics object, for GDI drawing in between; given back
// with GdipReleaseDC, after which GDI+ may draw again.
class GraphicsDc {
public:
    explicit GraphicsDc(Gdiplus::GpGraphics* graphics) : graphics_(graphics) {
        if (graphics_ && Gdiplus::DllExports::GdipGetDC(graphics_, &dc_) != Gdiplus::Ok) dc_ = nullptr;
    }
    ~GraphicsDc() {
        if (dc_) Gdiplus::DllExports::GdipReleaseDC(graphics_, dc_);
    }
    GraphicsDc(const GraphicsDc&) = delete;
    GraphicsDc& operator=(const GraphicsDc&) = delete;
    HDC get() const { return dc_; }

private:
    Gdiplus::GpGraphics* graphics_;  // not owned
    HDC dc_ = nullptr;
};
