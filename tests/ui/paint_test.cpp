// Renders controls through the window's paint pass into a bitmap and checks pixels that prove
// the frame chosen by state and the text colours.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit_support.h"
#include "ui/button.h"
#include "ui/check.h"
#include "ui/image.h"
#include "ui/progress.h"
#include "ui/text.h"

namespace {

using namespace Gdiplus;

const int kWidth = 460, kHeight = 400;

// A font whose glyph pixels are exactly the text colour.
HFONT MakeSharpFont(int height) {
    return CreateFontW(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kYellow = RGB(255, 255, 0), kGrey = RGB(128, 128, 128), kPurple = RGB(128, 0, 128);

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateDefault());
        ASSERT_TRUE(page.Create(&window, 1, 1, 0, 0, 0, 0, kWidth, kHeight));
        font = MakeSharpFont(20);
    }
    void TearDown() override {
        page.Destroy();
        window.DestroyNativeWindow();
        DeleteObject(font);
        for (GpBitmap* image : images) DllExports::GdipDisposeImage(image);
        DrainMessages();
    }

    void Render() { painted.Paint(window, kWidth, kHeight); }
    COLORREF Pixel(int x, int y) const { return painted.At(x, y); }
    int CountColour(const RECT& rect, COLORREF colour) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) count += Pixel(x, y) == colour;
        return count;
    }
    GpBitmap* Strip(int frameWidth, int height, const std::vector<COLORREF>& colors) {
        images.push_back(MakeStrip(frameWidth, height, colors));
        return images.back();
    }
    void Hover(int x, int y) {
        MouseMove(window.Handle(), x, y);
        MouseMove(window.Handle(), x, y);
    }

    EventLog log;
    RecordingWindow window{&log};
    RecordingPage page{"page", &log};
    PaintedPixels painted;
    HFONT font = nullptr;
    std::vector<GpBitmap*> images;
};

// Points are taken away from the edges of stretched images: how the last half source pixel
// is sampled differs between GDI+ implementations.
TEST_F(PaintTest, ButtonDrawsTheFrameOfItsStateStretched) {
    CUIButton button;
    ButtonStyle style;
    style.image = Strip(10, 10, {kRed, kGreen, kBlue, kYellow});
    ASSERT_TRUE(button.Create(&page, 1, 100, 100, 60, 30, 1, 1, 0, &style));
    EXPECT_EQ(10, button.GetFrameWidth());

    struct Step {
        const char* what;
        COLORREF expected;
    };
    const Step steps[] = {{"normal", kRed}, {"hover", kGreen}, {"pressed", kBlue}, {"disabled", kYellow}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.expected == kGreen) Hover(120, 110);
        if (step.expected == kBlue) LButtonDown(window.Handle(), 120, 110);
        if (step.expected == kYellow) button.Disable();
        Render();
        EXPECT_EQ(step.expected, Pixel(130, 115));
        EXPECT_EQ(step.expected, Pixel(152, 124));
        EXPECT_EQ(step.expected, Pixel(104, 104));
    }
    button.Destroy();
}

TEST_F(PaintTest, TextUsesTheColourOfItsState) {
    CUIText text;
    TextStyle style;
    style.text.Assign(L"MMMMMM");
    for (HFONT& f : style.fonts) f = font;
    ASSERT_TRUE(text.Create(&page, 1, 20, 20, 200, 30, 1, 0, 0, &style));
    const RECT area = {20, 20, 220, 50};
    Render();
    EXPECT_GT(CountColour(area, 0xCCCCCC), 30);  // disabled
    EXPECT_EQ(0, CountColour(area, 0x5A5A5A));

    text.Enable();
    Render();
    EXPECT_GT(CountColour(area, 0x5A5A5A), 30);
    EXPECT_EQ(0, CountColour(area, 0xCCCCCC));
    text.Destroy();
}

TEST_F(PaintTest, CheckBoxDrawsTheStripOfItsCheckAndTheFrameOfItsState) {
    CUICheck check;
    CheckStyle style;
    style.uncheckedImage = Strip(13, 13, {kRed, kGreen, kBlue, kYellow});
    style.checkedImage = Strip(13, 13, {kPurple, kGrey, kBlue, kYellow});
    ASSERT_TRUE(check.Create(&page, 1, 30, 65, 13, 13, 1, 1, 0, &style));
    Render();
    EXPECT_EQ(kRed, Pixel(36, 71));
    check.SetCheck(1);
    Render();
    EXPECT_EQ(kPurple, Pixel(36, 71));
    Hover(36, 71);
    Render();
    EXPECT_EQ(kGrey, Pixel(36, 71));
    check.Destroy();
}

TEST_F(PaintTest, ProgressFillsItsShareAndSwitchesTextColourAbove50) {
    CUIProgress progress;
    ProgressStyle style;
    style.trackImage = Strip(3, 20, {kGrey, kGrey, kGrey});
    style.fillImage = Strip(1, 18, {kBlue});
    style.font = font;
    style.lowTextColor = kRed;
    style.highTextColor = kGreen;
    // 202 wide: 200 pixels to fill between the insets.
    ASSERT_TRUE(progress.Create(&page, 1, 10, 100, 202, 40, 1, 1, 0, &style));
    const RECT bar = {10, 100, 212, 140};
    const int row = 104;  // above the centred percentage text

    Render();
    EXPECT_EQ(kGrey, Pixel(10 + 5, row));  // 0: no fill
    EXPECT_GT(CountColour(bar, kRed), 10);

    progress.SetPos(51);  // fill 102 pixels wide from x 11
    Render();
    EXPECT_EQ(kBlue, Pixel(11 + 100, row));
    EXPECT_EQ(kGrey, Pixel(11 + 106, row));
    EXPECT_GT(CountColour(bar, kGreen), 10);
    EXPECT_EQ(0, CountColour(bar, kRed));

    progress.SetPos(50);
    Render();
    EXPECT_GT(CountColour(bar, kRed), 10);
    EXPECT_EQ(0, CountColour(bar, kGreen));

    progress.SetPos(100);
    Render();
    EXPECT_EQ(kBlue, Pixel(11 + 3, row));
    EXPECT_EQ(kBlue, Pixel(11 + 196, row));
    EXPECT_EQ(kGrey, Pixel(10, row));  // the insets stay track
    progress.Destroy();
}

TEST_F(PaintTest, ImageIsStretchedOverTheControl) {
    CUIImage image;
    ImageStyle style;
    style.image = Strip(4, 4, {kPurple});
    ASSERT_TRUE(image.Create(&page, 1, 0, 0, 460, 230, 1, 1, 0, &style));
    Render();
    EXPECT_EQ(kPurple, Pixel(5, 5));
    EXPECT_EQ(kPurple, Pixel(400, 200));
    EXPECT_EQ(RGB(255, 255, 255), Pixel(400, 300));  // the class brush below it
    image.Destroy();
}

}  // namespace
