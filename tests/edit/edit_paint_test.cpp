// What the edit draws: the frame of its state from the 12-slice strip, its text colours and
// the hint. The window's paint pass draws into a bitmap the test reads back.
#include <objidl.h>
#include <gdiplus.h>

#include <vector>

#include "tests/edit/edit_fixture.h"
#include "tests/ui/scene_support.h"

namespace {

// One solid colour per frame, so that a pixel tells which frame was drawn.
const COLORREF kFrameColorRefs[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
const int kSlice = 4;

class EditPaintTest : public EditWindowTest {
protected:
    void SetUp() override {
        strip = MakeStrip(kSlice * 3, kEditHeight, std::vector<COLORREF>(kFrameColorRefs, kFrameColorRefs + 4));
        ASSERT_NE(nullptr, strip);
        page.style.image = reinterpret_cast<UIImage*>(strip);
        page.style.cueText.Assign(L"请输入安装目录");
        Open();
    }
    void TearDown() override {
        EditWindowTest::TearDown();
        if (strip) Gdiplus::DllExports::GdipDisposeImage(reinterpret_cast<UIImage*>(strip));
    }

    // Paints the whole window and keeps its pixels.
    void Paint() { painted.Paint(window, kWidth, kHeight); }
    COLORREF Pixel(int x, int y) const { return painted.At(x, y); }
    // How many pixels of the text area have exactly this colour.
    int CountInTextArea(COLORREF color) const {
        int count = 0;
        for (int y = kAreaTop; y < kAreaTop + kEditHeight - 2 * kMarginY; ++y)
            for (int x = kAreaLeft; x < kAreaLeft + kAreaWidth; ++x)
                if (Pixel(x, y) == color) ++count;
        return count;
    }
    // The frame pixels at both ends and in the stretched middle, above the text area.
    void ExpectFrame(int state) {
        const int y = kPageY + kEditY + 1;
        const int left = kPageX + kEditX;
        for (int x : {left + 1, left + kEditWidth / 2, left + kEditWidth - 2})
            EXPECT_EQ(kFrameColorRefs[state], Pixel(x, y)) << "state " << state << " at x " << x;
    }

    static const int kWidth = 460, kHeight = 170;
    Gdiplus::GpBitmap* strip = nullptr;
    PaintedPixels painted;
};

TEST_F(EditPaintTest, TheFrameFollowsTheState) {
    EXPECT_EQ(kSlice, edit().GetSliceWidth());
    EXPECT_EQ(kEditHeight, edit().GetSliceHeight());
    Paint();
    ExpectFrame(0);
    MoveTo(kAreaLeft + 50, kAreaTop + 4);
    Paint();
    ExpectFrame(1);
    ASSERT_TRUE(edit().Disable());
    Paint();
    ExpectFrame(3);
}

TEST_F(EditPaintTest, TheHintShowsOnlyWhileEmptyAndUnfocused) {
    const COLORREF hint = 0xB4B4B4;
    Paint();
    EXPECT_GT(CountInTextArea(hint), 10) << "empty and unfocused: the hint";

    Click(kAreaLeft + 50, kAreaTop + 4);
    Paint();
    EXPECT_EQ(0, CountInTextArea(hint)) << "focused: no hint";

    edit().SetText(L"C:\\Corvane");
    Paint();
    EXPECT_EQ(0, CountInTextArea(hint));
    EXPECT_GT(CountInTextArea(0x5A5A5A), 10) << "the text in its colour";
}

TEST_F(EditPaintTest, DisabledTextAndSelectionColours) {
    edit().SetText(L"C:\\Corvane");
    edit().SetTextColors(0x5A5A5A, 0x00A0A0);
    ASSERT_TRUE(edit().Disable());
    Paint();
    EXPECT_GT(CountInTextArea(0x00A0A0), 10);
    EXPECT_EQ(0, CountInTextArea(0x5A5A5A));

    ASSERT_TRUE(edit().Enable());
    DoubleClick(kAreaLeft + 10, kAreaTop + 4);
    ASSERT_TRUE(edit().IsAllSelected());
    Paint();
    // The highlight runs from the area's left edge as far as the text, in white letters.
    EXPECT_EQ(0xD28C2Cu, Pixel(kAreaLeft + 1, kAreaTop + 1));
    EXPECT_EQ(kFrameColorRefs[1], Pixel(kAreaLeft + Width(L"C:\\Corvane") + 3, kAreaTop + 1));
    EXPECT_GT(CountInTextArea(0xFFFFFF), 10);
}

}  // namespace
