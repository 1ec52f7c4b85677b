// The PNG loader: the image must outlive the loader's copy of the resource bytes.
#include <gtest/gtest.h>

#include "ui/png.h"

namespace {

using namespace Gdiplus;

TEST(LoadPngImage, LoadsAFullyDecodedImageAndRefusesAMissingResource) {
    UIImage* image = nullptr;
    ASSERT_TRUE(LoadPngImage(GetModuleHandleW(nullptr), 1, 0, &image));
    ASSERT_NE(nullptr, image);
    UINT width = 0, height = 0;
    DllExports::GdipGetImageWidth(image, &width);
    DllExports::GdipGetImageHeight(image, &height);
    EXPECT_EQ(260u, width);  // four 65 x 25 frames
    EXPECT_EQ(25u, height);
    // Reading pixels long after the loader freed its block proves the pixels are our own.
    ARGB pixel = 0;
    EXPECT_EQ(Ok, DllExports::GdipBitmapGetPixel(static_cast<GpBitmap*>(image), 32, 12, &pixel));
    EXPECT_NE(0u, pixel >> 24);  // opaque in the middle of the first frame
    DllExports::GdipDisposeImage(image);

    UIImage* missing = nullptr;
    EXPECT_FALSE(LoadPngImage(GetModuleHandleW(nullptr), 2, 0, &missing));
    EXPECT_EQ(nullptr, missing);
}

}  // namespace
