// CUIEdit in a real window, fed the messages a user's mouse and keyboard produce.
#include "tests/edit/edit_fixture.h"

namespace {

// A point on the text area's line: with kAreaLeft 90 and kAreaTop 24 it is client (190, 28), well
// inside the edit's 85..395 by 20..44.
const int kInsideX = kAreaLeft + 100, kInsideY = kAreaTop + 4;

class EditControlTest : public EditWindowTest {
protected:
    // Each test starts from a fresh window, page and edit, which the fixture's TearDown destroys
    // again.
    void SetUp() override { Open(); }
    // Clicks into the edit so that it has the focus and its caret.
    void Focus() {
        Click(kInsideX, kInsideY);
        int focused = 0;
        edit().IsFocused(&focused);
        ASSERT_TRUE(focused);
    }
    // The caret must stand after the shown characters before the insertion point.
    void ExpectCaretAtInsertionPoint() {
        // The shown part of the text from the scroll position up to the caret; for example, scroll
        // 2 and caret 5 take characters 2 to 4. The caret must stand at that part's measured width
        // from the area's left edge, so callers keep the caret at or after the scroll.
        std::wstring before = Text().substr(edit().GetScroll(), edit().GetCaret() - edit().GetScroll());
        POINT caret = CaretPos();
        EXPECT_EQ(kAreaLeft + Width(before), caret.x) << "caret " << edit().GetCaret();
        EXPECT_EQ(kAreaTop, caret.y);
    }
};

// Only creation has run here, so the change count and the style show what the page's OnCreate left
// behind.
TEST_F(EditControlTest, CreationSetsTheStyleTextAndNotifies) {
    EXPECT_EQ(1, page.changes) << "the initial text is set through SetText";
    EditStyle* style = nullptr;
    ASSERT_TRUE(edit().GetStyle(&style));
    EXPECT_EQ(0xB4B4B4u, style->cueTextColor);
    EXPECT_EQ(0x5A5A5Au, style->textColor);
}

TEST_F(EditControlTest, TypingPastTheRightEdgeScrollsSoTheCaretStaysInside) {
    Focus();
    EXPECT_EQ(kAreaLeft, CaretPos().x);
    std::wstring typed;
    size_t lastScroll = 0;
    // Letters a to z repeat (i = 27 gives 'b'), so 80 characters are far wider than the 300-pixel
    // area and the edit has to scroll.
    for (int i = 0; i < 80; ++i) {
        wchar_t c = static_cast<wchar_t>(L'a' + i % 26);
        Char(c);
        typed += c;
        ASSERT_EQ(typed, Text());
        size_t scroll = edit().GetScroll();
        EXPECT_GE(scroll, lastScroll) << "typing at the end never scrolls back";
        lastScroll = scroll;
        // What is shown before the caret fits; one more character would not have.
        EXPECT_LE(Width(typed.substr(scroll)), kAreaWidth);
        // scroll - 1 is formed only when scroll is above 0, since it is unsigned.
        if (scroll > 0) EXPECT_GT(Width(typed.substr(scroll - 1)), kAreaWidth);
        EXPECT_EQ(typed.substr(scroll), Shown());
        ExpectCaretAtInsertionPoint();
    }
    EXPECT_GT(lastScroll, 0u);
    // One change from creation, plus one for each typed character.
    EXPECT_EQ(1 + 80, page.changes);
}

TEST_F(EditControlTest, SetTextOfALongPathShowsItsEnd) {
    const std::wstring path = L"C:\\Program Files (x86)\\Corvane\\zephyn\\some\\deeper\\folder\\that\\goes\\on\\and\\on";
    ASSERT_TRUE(edit().SetText(path.c_str()));
    EXPECT_EQ(2, page.changes);
    // Without the focus, the scroll is still chosen so that the path's end shows: the longest tail
    // that fits.
    size_t scroll = edit().GetScroll();
    ASSERT_GT(scroll, 0u);
    EXPECT_EQ(path.substr(scroll), Shown());
    EXPECT_LE(Width(path.substr(scroll)), kAreaWidth);
    EXPECT_GT(Width(path.substr(scroll - 1)), kAreaWidth);

    // With the focus the caret goes to the end.
    Focus();
    // The click in Focus has moved the caret, so SetText is called again to see where it puts the
    // caret.
    ASSERT_TRUE(edit().SetText(path.c_str()));
    EXPECT_EQ(path.size(), edit().GetCaret());
    ExpectCaretAtInsertionPoint();
}

TEST_F(EditControlTest, ClickLeftOfTheTextAreaPutsTheCaretAtTheStartWithoutScrolling) {
    const std::wstring path = L"D:\\a very long folder name that does not fit into the box at all\\zephyn";
    edit().SetText(path.c_str());
    size_t scroll = edit().GetScroll();
    ASSERT_GT(scroll, 0u);
    // x = 87 lies in the edit's left margin (the edit starts at 85, the text area at 90). The
    // caret goes to 0 while the scroll stays above 0, so ExpectCaretAtInsertionPoint, which needs
    // caret >= scroll, is not used here.
    Click(kPageX + kEditX + 2, kInsideY);
    EXPECT_EQ(0u, edit().GetCaret());
    EXPECT_EQ(scroll, edit().GetScroll());
    EXPECT_EQ(kAreaLeft, CaretPos().x);
}

TEST_F(EditControlTest, ClickOnACharacterPutsTheCaretBeforeIt) {
    edit().SetText(L"C:\\Corvane");
    const std::wstring text = Text();
    // Just inside the fourth character ("o"): the caret goes between "C" and "o".
    int x = kAreaLeft + Width(text.substr(0, 3)) + 1;
    // x is 90 plus the width of "C:\" plus one pixel, just inside the second "C" at index 3, so
    // the caret lands at 3, right after the backslash.
    Click(x, kInsideY);
    EXPECT_EQ(3u, edit().GetCaret());
    ExpectCaretAtInsertionPoint();
    // Right of the text: the end.
    Click(kAreaLeft + Width(text) + 20, kInsideY);
    EXPECT_EQ(text.size(), edit().GetCaret());
    ExpectCaretAtInsertionPoint();
}

TEST_F(EditControlTest, ArrowKeysMoveTheCaret) {
    edit().SetText(L"abc");
    Focus();
    // The click in Focus at x 190 lies right of "abc", so the caret is already at 3, and Right at
    // the end keeps it there.
    Key(VK_RIGHT);
    EXPECT_EQ(3u, edit().GetCaret());
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(1u, edit().GetCaret());
    ExpectCaretAtInsertionPoint();
    Char(L'X');
    EXPECT_EQ(L"aXbc", Text());
    Key(VK_HOME);  // not an edit key
    EXPECT_EQ(2u, edit().GetCaret());
}

TEST_F(EditControlTest, DoubleClickThenTypingReplacesTheWholeText) {
    edit().SetText(L"C:\\Program Files\\Corvane");
    // Selects the whole text; the next character replaces it with a single notification.
    DoubleClick(kInsideX, kInsideY);
    ASSERT_TRUE(edit().IsAllSelected());
    int changes = page.changes;
    Char(L'D');
    EXPECT_EQ(L"D", Text());
    EXPECT_FALSE(edit().IsAllSelected());
    EXPECT_EQ(1u, edit().GetCaret());
    EXPECT_EQ(changes + 1, page.changes);
    ExpectCaretAtInsertionPoint();

    // A second double click takes the selection away again.
    DoubleClick(kInsideX, kInsideY);
    DoubleClick(kInsideX, kInsideY);
    EXPECT_FALSE(edit().IsAllSelected());
}

TEST_F(EditControlTest, BackspaceRemovesTheCharacterBeforeTheCaret) {
    edit().SetText(L"abc");
    Focus();
    int changes = page.changes;
    // Character 8 is Backspace; the caret was at the end, so "c" goes.
    Char(8);
    EXPECT_EQ(L"ab", Text());
    EXPECT_EQ(changes + 1, page.changes);
    // At the start nothing happens, also with the whole text selected.
    Click(kPageX + kEditX + 1, kInsideY);
    // Both clicks land at x = 86, in the left margin, so the caret stays at 0 while everything is
    // selected.
    DoubleClick(kPageX + kEditX + 1, kInsideY);
    ASSERT_TRUE(edit().IsAllSelected());
    Char(8);
    EXPECT_EQ(L"ab", Text());
    EXPECT_EQ(changes + 1, page.changes);
}

TEST_F(EditControlTest, CopyWithoutSelectionDoesNothing) {
    edit().SetText(L"C:\\Corvane");
    Focus();
    PutClipboardBytes(hwnd(), "untouched");
    // Character 3 is Ctrl+C as WM_CHAR delivers it; the click in Focus selected nothing.
    Char(3);
    EXPECT_EQ("untouched", ClipboardBytes(hwnd()));
    EXPECT_EQ(L"C:\\Corvane", Text());
}

TEST_F(EditControlTest, CopyPutsTheWholeTextInTheOemCodePage) {
    const std::wstring text = L"D:\\澄溪视联\\zephyn";
    edit().SetText(text.c_str());
    DoubleClick(kInsideX, kInsideY);
    ASSERT_TRUE(edit().IsAllSelected());
    PutClipboardBytes(hwnd(), "old");
    int changes = page.changes;
    Char(3);
    // The expected bytes are the text converted with CP_OEMCP. Copying clears the selection but
    // counts as no text change.
    EXPECT_EQ(ToCodePage(CP_OEMCP, text), ClipboardBytes(hwnd()));
    EXPECT_FALSE(edit().IsAllSelected());
    EXPECT_EQ(text, Text());
    EXPECT_EQ(changes, page.changes);
}

TEST_F(EditControlTest, CutEmptiesTheBoxWithoutNotifying) {
    edit().SetText(L"E:\\games");
    DoubleClick(kInsideX, kInsideY);
    int changes = page.changes;
    // Character 24 is Ctrl+X. "E:\games" is plain ASCII, so its bytes are the same in any code
    // page.
    Char(24);
    EXPECT_EQ("E:\\games", ClipboardBytes(hwnd()));
    EXPECT_EQ(L"", Text());
    EXPECT_EQ(0u, edit().GetCaret());
    EXPECT_FALSE(edit().IsAllSelected());
    EXPECT_EQ(changes, page.changes);
    EXPECT_EQ(kAreaLeft, CaretPos().x);

    // Without the selection a cut does nothing.
    edit().SetText(L"keep");
    // The cut left nothing selected, so the Ctrl+X below leaves both the text and the clipboard as
    // they are.
    PutClipboardBytes(hwnd(), "old");
    Char(24);
    EXPECT_EQ(L"keep", Text());
    EXPECT_EQ("old", ClipboardBytes(hwnd()));
}

TEST_F(EditControlTest, PasteIntoAnEmptyBoxSetsTheTextAndNotifies) {
    edit().SetText(L"");
    Focus();
    const std::wstring pasted = L"E:\\游戏\\安装";
    // The pasted bytes are made in the ANSI code page, while a copy writes the OEM one; character
    // 22 is Ctrl+V.
    PutClipboardBytes(hwnd(), ToCodePage(CP_ACP, pasted));
    int changes = page.changes;
    Char(22);
    EXPECT_EQ(pasted, Text());
    EXPECT_EQ(changes + 1, page.changes);
    EXPECT_EQ(pasted.size(), edit().GetCaret());
    ExpectCaretAtInsertionPoint();
}

TEST_F(EditControlTest, PasteGoesInAtTheCaretOrReplacesTheSelection) {
    edit().SetText(L"C:\\zephyn");
    Focus();
    // One pixel into the "z" puts the caret at 3, after "C:\"; pasting the 8 characters of
    // "Corvane\" then moves it to 11.
    Click(kAreaLeft + Width(L"C:\\") + 1, kInsideY);
    ASSERT_EQ(3u, edit().GetCaret());
    PutClipboardBytes(hwnd(), "Corvane\\");
    int changes = page.changes;
    Char(22);
    EXPECT_EQ(L"C:\\Corvane\\zephyn", Text());
    EXPECT_EQ(11u, edit().GetCaret());
    EXPECT_EQ(changes + 1, page.changes);
    ExpectCaretAtInsertionPoint();

    // With everything selected, the paste replaces the whole text, which is one more change.
    DoubleClick(kInsideX, kInsideY);
    Char(22);
    EXPECT_EQ(L"Corvane\\", Text());
    EXPECT_FALSE(edit().IsAllSelected());
    EXPECT_EQ(changes + 2, page.changes);
}

TEST_F(EditControlTest, ControlCharactersAreInsertedAsTheyCome) {
    edit().SetText(L"ab");
    Focus();
    Char(1);  // Ctrl+A
    Char(L'\t');
    EXPECT_EQ(std::wstring(L"ab\x01\t"), Text());
}

TEST_F(EditControlTest, EnterGoesToTheHandler) {
    Focus();
    // Character 13 is Enter: OnEnter counts it, and the text stays empty as it was at creation.
    Char(13);
    EXPECT_EQ(1, page.enters);
    EXPECT_EQ(L"", Text()) << "Enter is not inserted";
}

TEST_F(EditControlTest, WithoutTheFocusKeysAndCharactersAreIgnored) {
    // Focus is never called, so the edit ignores all three inputs.
    edit().SetText(L"abc");
    Char(L'x');
    Key(VK_LEFT);
    Char(13);
    EXPECT_EQ(L"abc", Text());
    EXPECT_EQ(0, page.enters);
}

TEST_F(EditControlTest, DisablingTheFocusedEditRemovesItsCaret) {
    Focus();
    ASSERT_EQ(hwnd(), CaretWindow());
    // The state reads 3 after Disable and 0 after Enable; HoverFollowsThePointer shows 1 for
    // hover.
    ASSERT_TRUE(edit().Disable());
    int focused = 1;
    edit().IsFocused(&focused);
    EXPECT_FALSE(focused);
    EXPECT_EQ(nullptr, CaretWindow());
    EXPECT_EQ(3, edit().GetState());
    Char(L'x');
    EXPECT_EQ(std::wstring::npos, Text().find(L'x'));

    // Enabled again, a click gives it the focus and the caret back.
    ASSERT_TRUE(edit().Enable());
    EXPECT_EQ(0, edit().GetState());
    Focus();
    EXPECT_EQ(hwnd(), CaretWindow());
}

TEST_F(EditControlTest, TheCaretComesBackWithTheWindowsFocusAfterAnotherWindowTookIt) {
    edit().SetText(L"C:\\Corvane");
    // The native window gets the platform focus first, so that losing it to another window can be
    // observed.
    SetFocus(hwnd());
    Focus();
    ASSERT_EQ(hwnd(), CaretWindow());
    // Another window of the thread takes the focus and the thread's one caret, as the folder
    // picker's name box does, and gives both up again.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    SetFocus(other);
    ASSERT_EQ(other, GetFocus());
    EXPECT_EQ(nullptr, CaretWindow()) << "the edit gave the caret up with the window's focus";
    // A thread has one caret, so creating it for the other window replaces the edit's.
    ASSERT_TRUE(CreateCaret(other, nullptr, 2, 10));
    ShowCaret(other);
    ASSERT_EQ(other, CaretWindow());
    DestroyCaret();
    SetFocus(hwnd());
    DestroyWindow(other);
    ASSERT_EQ(hwnd(), GetFocus());
    EXPECT_EQ(hwnd(), CaretWindow()) << "made again at the insertion point";
    ExpectCaretAtInsertionPoint();

    const std::wstring text = Text();
    Click(kAreaLeft + Width(text.substr(0, 3)) + 1, kInsideY);
    EXPECT_EQ(3u, edit().GetCaret());
    EXPECT_EQ(hwnd(), CaretWindow());
    // GUI_CARETBLINKING is set only while the caret is shown, so this catches a caret that was
    // made but left hidden.
    EXPECT_TRUE(CaretShown());
    ExpectCaretAtInsertionPoint();
}

TEST_F(EditControlTest, DestroyingTheFocusedEditRemovesItsCaret) {
    Focus();
    // After Destroy the edit object remains but is detached: the window's focus control is
    // cleared, and calls on the edit return 0.
    ASSERT_TRUE(edit().Destroy());
    EXPECT_EQ(nullptr, CaretWindow());
    EXPECT_EQ(nullptr, window.GetFocusControl());
    EXPECT_EQ(0, edit().SetText(L"x")) << "a detached edit refuses";
    EditStyle* style = nullptr;
    EXPECT_EQ(0, edit().GetStyle(&style));
}

TEST_F(EditControlTest, HoverFollowsThePointer) {
    // Two moves over the edit give state 1. (10, 150) is outside the edit's 85..395 by 20..44, so
    // the state goes back to 0.
    MoveTo(kInsideX, kInsideY);
    EXPECT_EQ(1, edit().GetState());
    MoveTo(10, 150);
    EXPECT_EQ(0, edit().GetState());
}

}  // namespace
