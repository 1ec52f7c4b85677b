#pragma once
// Loads a "PNG" resource of module as a GDI+ image. The image is fully decoded and owns its
// pixels, so it stays usable after the resource is freed. The caller deletes it with
// GdipDisposeImage. Returns non-zero when *outImage received an image; the third argument is
// ignored.
#include <windows.h>

#include "ui/gdiplus_types.h"

int LoadPngImage(HMODULE module, int resourceId, int reserved, UIImage** outImage);
