#include "ui/png.h"

#include <string.h>

#include "base/handles.h"
#include "base/memory_scopes.h"

using namespace Gdiplus;

// GDI+ decodes a streamed image lazily and keeps reading the stream. The loader frees its copy
// of the resource bytes, so the pixels are copied into a bitmap that owns them.
static GpBitmap* DecodeFully(GpImage* source) {
    UINT width = 0, height = 0;
    DllExports::GdipGetImageWidth(source, &width);
    DllExports::GdipGetImageHeight(source, &height);
    if (!width || !height) return nullptr;
    GpBitmap* copy = nullptr;
    if (DllExports::GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                              PixelFormat32bppARGB, nullptr, &copy) != Ok)
        return nullptr;
    GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData from = {}, to = {};
    int copied = 0;
    if (DllExports::GdipBitmapLockBits(static_cast<GpBitmap*>(source), &all, ImageLockModeRead,
                                       PixelFormat32bppARGB, &from) == Ok) {
        if (DllExports::GdipBitmapLockBits(copy, &all, ImageLockModeWrite, PixelFormat32bppARGB,
                                           &to) == Ok) {
            for (UINT row = 0; row < height; ++row)
                memcpy(static_cast<BYTE*>(to.Scan0) + row * to.Stride,
                       static_cast<const BYTE*>(from.Scan0) + row * from.Stride, width * 4);
            DllExports::GdipBitmapUnlockBits(copy, &to);
            copied = 1;
        }
        DllExports::GdipBitmapUnlockBits(static_cast<GpBitmap*>(source), &from);
    }
    if (!copied) {
        DllExports::GdipDisposeImage(copy);
        return nullptr;
    }
    // Drawn for a 96-DPI screen unless whoever loads it says otherwise (see ImageLengthAt).
    DllExports::GdipBitmapSetResolution(copy, 96.0f, 96.0f);
    return copy;
}

int LoadPngImage(HMODULE module, int resourceId, int, UIImage** outImage) {
    if (!outImage) return 0;
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"PNG");
    if (!found) return 0;
    HGLOBAL loaded = ::LoadResource(module, found);
    DWORD size = ::SizeofResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes || !size) return 0;

    GlobalMemory block(::GlobalAlloc(GMEM_FIXED, size));
    if (!block) return 0;
    {
        GlobalMemoryLock lock(block.get());
        if (!lock.data()) return 0;
        memcpy(lock.data(), bytes, size);
    }

    GpImage* decoded = nullptr;
    // Declared after the block, so the stream goes before the memory it reads.
    ComInterface<IStream> stream;
    if (SUCCEEDED(::CreateStreamOnHGlobal(block.get(), FALSE, stream.receive()))) {
        GpImage* streamed = nullptr;
        if (DllExports::GdipLoadImageFromStream(stream.get(), &streamed) == Ok && streamed) {
            decoded = DecodeFully(streamed);
            DllExports::GdipDisposeImage(streamed);
        }
    }
    if (!decoded) return 0;
    *outImage = decoded;
    return 1;
}
