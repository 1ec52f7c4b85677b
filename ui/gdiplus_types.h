#pragma once
// GDI+ as the toolkit uses it: the flat API and its types, without the C++ wrapper classes.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

using UIGraphics = Gdiplus::GpGraphics;
using UIImage = Gdiplus::GpImage;
