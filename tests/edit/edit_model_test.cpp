// The edit's rules without a window: a measurer where every character is 10 pixels wide except
// "W" (20), and a text area 50 pixels wide, so five narrow characters fit.
#include <gtest/gtest.h>

#include <string>

#include "ui/edit_model.h"

namespace {

class FixedMetrics : public CUIEditMetrics {
public:
    int TextWidth(const wchar_t* text, size_t length) override {
        ++calls;
        int width = 0;
        for (size_t i = 0; i < length; ++i) width += text[i] == L'W' ? 20 : 10;
        return width;
    }
    int AreaWidth() override { return area; }

    int area = 50;
    int calls = 0;
};

class EditModelTest : public ::testing::Test {
protected:
    void Type(const wchar_t* chars) {
        for (; *chars; ++chars) ASSERT_TRUE(model.Insert(chars, 1));
    }
    void SetText(const wchar_t* text, int focused = 1) {
        ASSERT_TRUE(model.SetText(text, wcslen(text), focused));
    }
    std::wstring Text() const { return model.Text(); }
    std::wstring Shown() const { return model.ShownText(); }

    FixedMetrics metrics;
    CUIEditModel model{&metrics};
};

TEST_F(EditModelTest, TypingPastTheRightEdgeScrollsOneCharacterAtATime) {
    const wchar_t* typed = L"abcdefgh";
    for (int i = 0; typed[i]; ++i) {
        ASSERT_TRUE(model.Insert(typed + i, 1));
        size_t expectedScroll = i + 1 > 5 ? i + 1 - 5 : 0;
        EXPECT_EQ(expectedScroll, model.Scroll()) << "after " << i + 1 << " characters";
        EXPECT_EQ(static_cast<size_t>(i + 1), model.Caret());
        EXPECT_LE(model.CaretOffset(), metrics.area);
    }
    EXPECT_EQ(L"abcdefgh", Text());
    EXPECT_EQ(L"defgh", Shown());
    EXPECT_EQ(50, model.CaretOffset());
}

TEST_F(EditModelTest, SetTextShowsTheLongestTailThatFits) {
    SetText(L"C:\\Program Files\\Corvane");
    EXPECT_EQ(L"rvane", Shown());
    EXPECT_EQ(model.Length(), model.Caret());
    EXPECT_EQ(50, model.CaretOffset());

    // A wide character near the end leaves room for fewer.
    SetText(L"abcdWxyz");
    EXPECT_EQ(L"Wxyz", Shown());

    SetText(L"abc");
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_EQ(30, model.CaretOffset());

    SetText(L"");
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_EQ(0u, model.Caret());
    EXPECT_EQ(0, model.CaretOffset());
}

TEST_F(EditModelTest, SetTextWithoutFocusKeepsTheCaretWithinTheNewText) {
    SetText(L"abc", 1);
    EXPECT_EQ(3u, model.Caret());
    SetText(L"abcdefgh", 0);
    EXPECT_EQ(3u, model.Caret()) << "without the focus the caret stays where it was";
    SetText(L"a", 0);
    EXPECT_EQ(1u, model.Caret()) << "but never past the end of the new text";
    // Typing then goes in at that place and shows it.
    Type(L"Z");
    EXPECT_EQ(L"aZ", Text());
}

TEST_F(EditModelTest, ANarrowOrNegativeAreaDoesNotLoopForever) {
    metrics.area = -10;
    SetText(L"abc");
    EXPECT_EQ(3u, model.Scroll());
    Type(L"d");
    EXPECT_EQ(L"abcd", Text());
}

TEST_F(EditModelTest, ClickPlacesTheCaretBeforeTheCharacterUnderThePoint) {
    SetText(L"abcdefgh");  // shows "defgh", scroll 3
    struct Case {
        int d;
        size_t caret;
        int offset;
    } cases[] = {
        {1, 3, 0},    // on "d"
        {10, 3, 0},   // the right edge of "d" still counts as "d"
        {11, 4, 10},  // on "e"
        {49, 7, 40},  // on "h"
        {50, 7, 40},
        {51, 8, 50},  // right of the text: the end
        {300, 8, 50},
    };
    for (const Case& c : cases) {
        model.PlaceCaret(c.d);
        EXPECT_EQ(c.caret, model.Caret()) << "d = " << c.d;
        EXPECT_EQ(c.offset, model.CaretOffset()) << "d = " << c.d;
        EXPECT_EQ(3u, model.Scroll());
    }
}

TEST_F(EditModelTest, ClickLeftOfTheAreaGoesToTheStartWithoutScrollingBack) {
    SetText(L"abcdefgh");
    for (int d : {0, -4}) {
        model.PlaceCaret(d);
        EXPECT_EQ(0u, model.Caret());
        EXPECT_EQ(0, model.CaretOffset());
        EXPECT_EQ(3u, model.Scroll());
        EXPECT_EQ(L"defgh", Shown());
    }
    // The next character goes in at the start, and the box scrolls back to show it.
    Type(L"X");
    EXPECT_EQ(L"Xabcdefgh", Text());
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_EQ(1u, model.Caret());
    EXPECT_EQ(10, model.CaretOffset());
}

TEST_F(EditModelTest, ClickOnAnEmptyTextChangesNothing) {
    model.PlaceCaret(25);
    EXPECT_EQ(0u, model.Caret());
    EXPECT_EQ(0, metrics.calls);
}

TEST_F(EditModelTest, ArrowsMoveTheCaretAndScrollOneStep) {
    SetText(L"abcdefgh");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(model.MoveLeft());
    EXPECT_EQ(5u, model.Caret());
    EXPECT_EQ(3u, model.Scroll());
    EXPECT_EQ(20, model.CaretOffset());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(model.MoveLeft());
    EXPECT_EQ(3u, model.Caret());
    EXPECT_EQ(0, model.CaretOffset());
    EXPECT_TRUE(model.MoveLeft());
    EXPECT_EQ(2u, model.Caret());
    EXPECT_EQ(2u, model.Scroll()) << "moving left of the shown part scrolls back by one";
    EXPECT_EQ(L"cdefgh", Shown());
    while (model.MoveLeft()) {
    }
    EXPECT_EQ(0u, model.Caret());
    EXPECT_EQ(0u, model.Scroll());

    for (int i = 0; i < 5; ++i) EXPECT_TRUE(model.MoveRight());
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_TRUE(model.MoveRight());
    EXPECT_EQ(6u, model.Caret());
    EXPECT_EQ(1u, model.Scroll());
    EXPECT_EQ(50, model.CaretOffset());
    EXPECT_TRUE(model.MoveRight());
    EXPECT_TRUE(model.MoveRight());
    EXPECT_FALSE(model.MoveRight()) << "at the end";
    EXPECT_EQ(8u, model.Caret());
}

TEST_F(EditModelTest, ArrowsDoNotMoveWhileEverythingIsSelected) {
    SetText(L"abcdefgh");
    model.MoveLeft();
    model.ToggleSelectAll();
    EXPECT_FALSE(model.MoveLeft());
    EXPECT_FALSE(model.MoveRight());
    EXPECT_EQ(7u, model.Caret());
}

TEST_F(EditModelTest, TypingReplacesTheSelectedText) {
    SetText(L"abcdefgh");
    model.ToggleSelectAll();
    ASSERT_TRUE(model.SelectAll());
    Type(L"x");
    EXPECT_EQ(L"x", Text());
    EXPECT_FALSE(model.SelectAll());
    EXPECT_EQ(1u, model.Caret());
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_EQ(10, model.CaretOffset());
}

TEST_F(EditModelTest, DoubleClickTogglesTheSelectionOnlyOnText) {
    model.ToggleSelectAll();
    EXPECT_FALSE(model.SelectAll()) << "an empty text cannot be selected";
    SetText(L"ab");
    model.ToggleSelectAll();
    EXPECT_TRUE(model.SelectAll());
    model.ToggleSelectAll();
    EXPECT_FALSE(model.SelectAll());
}

TEST_F(EditModelTest, Backspace) {
    EXPECT_FALSE(model.Backspace()) << "empty text";

    SetText(L"abcdefgh");
    EXPECT_TRUE(model.Backspace());
    EXPECT_EQ(L"abcdefg", Text());
    EXPECT_EQ(7u, model.Caret());
    EXPECT_EQ(3u, model.Scroll()) << "the view does not scroll back while the caret is visible";

    // At index 0 nothing happens, also with everything selected.
    model.PlaceCaret(-1);
    model.ToggleSelectAll();
    EXPECT_FALSE(model.Backspace());
    EXPECT_EQ(L"abcdefg", Text());
    EXPECT_TRUE(model.SelectAll());

    // With the caret further in, a selected text goes away whole.
    model.ToggleSelectAll();
    model.PlaceCaret(15);
    model.ToggleSelectAll();
    EXPECT_TRUE(model.Backspace());
    EXPECT_EQ(L"", Text());
    EXPECT_FALSE(model.SelectAll());
    EXPECT_EQ(0u, model.Caret());
}

TEST_F(EditModelTest, BackspaceLeftOfTheShownPartScrollsBack) {
    SetText(L"abcdefgh");  // scroll 3
    for (int i = 0; i < 5; ++i) model.MoveLeft();
    EXPECT_EQ(3u, model.Caret());
    EXPECT_TRUE(model.Backspace());
    EXPECT_EQ(L"abdefgh", Text());
    EXPECT_EQ(2u, model.Caret());
    EXPECT_EQ(2u, model.Scroll());
    EXPECT_EQ(0, model.CaretOffset());
}

TEST_F(EditModelTest, InsertingARunScrollsAsForOneCharacter) {
    SetText(L"ab");
    model.PlaceCaret(11);  // between "a" and "b"
    ASSERT_TRUE(model.Insert(L"123456", 6));
    EXPECT_EQ(L"a123456b", Text());
    EXPECT_EQ(7u, model.Caret());
    EXPECT_EQ(2u, model.Scroll());
    EXPECT_EQ(50, model.CaretOffset());
    EXPECT_FALSE(model.Insert(L"", 0));
}

TEST_F(EditModelTest, ClearEmptiesEverything) {
    SetText(L"abcdefgh");
    model.ToggleSelectAll();
    model.Clear();
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(0u, model.Caret());
    EXPECT_EQ(0u, model.Scroll());
    EXPECT_FALSE(model.SelectAll());
    EXPECT_EQ(0, model.CaretOffset());
}

}  // namespace

// A paste of a very long text must not measure once per character scrolled out: the number of
// measurements stays near the logarithm of the length, and the place is the one a scan from
// the left would find (mixed widths, so an off-by-one shows).
TEST_F(EditModelTest, ALongPasteScrollsToTheSamePlaceWithFewMeasurements) {
    std::wstring pasted;
    for (int i = 0; i < 100000; ++i) pasted += (i % 7 == 3) ? L'W' : L'a';
    pasted += L"xyWz";
    metrics.calls = 0;
    ASSERT_TRUE(model.Insert(pasted.c_str(), pasted.size()));
    EXPECT_LT(metrics.calls, 40);
    // "xyWz" is 50 pixels: exactly the area.
    EXPECT_EQ(L"xyWz", Shown());
    EXPECT_EQ(pasted.size(), model.Caret());
    EXPECT_EQ(50, model.CaretOffset());

    metrics.calls = 0;
    SetText((pasted + L"b").c_str());
    EXPECT_LT(metrics.calls, 40);
    EXPECT_EQ(L"yWzb", Shown());
    EXPECT_EQ(50, model.CaretOffset());
}
