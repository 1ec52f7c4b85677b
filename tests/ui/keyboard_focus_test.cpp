// Keyboard access to the drawn window: the focus-key decisions fed with key sequences, the
// reading order, and a window with real buttons, boxes and an edit driven by key messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_support.h"
#include "ui/button.h"
#include "ui/accessible_window.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/focus_order.h"
#include "ui/keyboard_state.h"

namespace {

// ---- decisions ------------------------------------------------------------------------------

struct KeyStep {
    UINT message;
    WPARAM key;
    int shift;
    int repeat;
    UIAccessRole focused;
    UIKeyboardAction expected;
};

const UINT D = WM_KEYDOWN, C = WM_CHAR, U = WM_KEYUP;
const UIAccessRole kNone = kAccessRoleNone, kButton = kAccessRolePushButton,
                   kBox = kAccessRoleCheckButton, kEdit = kAccessRoleEditableText;

struct KeySequence {
    const char* what;
    std::vector<KeyStep> steps;
};

TEST(KeyboardStateTest, KeySequences) {
    const KeySequence sequences[] = {
        {"Tab moves on and its character is swallowed, also into an edit",
         {{D, VK_TAB, 0, 0, kNone, kKeyboardFocusNext},
          {C, L'\t', 0, 0, kEdit, kKeyboardSwallow},
          {U, VK_TAB, 0, 0, kEdit, kKeyboardPass}}},
        {"Shift+Tab moves back, also out of the edit",
         {{D, VK_TAB, 1, 0, kEdit, kKeyboardFocusPrevious}, {C, L'\t', 1, 0, kButton, kKeyboardSwallow}}},
        {"Space presses a button and a box; its character goes nowhere",
         {{D, VK_SPACE, 0, 0, kButton, kKeyboardPress},
          {C, L' ', 0, 0, kButton, kKeyboardSwallow},
          {D, VK_SPACE, 0, 0, kBox, kKeyboardPress},
          {C, L' ', 0, 0, kBox, kKeyboardSwallow}}},
        {"a held Space presses once",
         {{D, VK_SPACE, 0, 0, kButton, kKeyboardPress},
          {C, L' ', 0, 0, kButton, kKeyboardSwallow},
          {D, VK_SPACE, 0, 1, kButton, kKeyboardSwallow},
          {C, L' ', 0, 1, kButton, kKeyboardSwallow}}},
        {"Space and Enter in the edit stay the edit's",
         {{D, VK_SPACE, 0, 0, kEdit, kKeyboardPass},
          {C, L' ', 0, 0, kEdit, kKeyboardPass},
          {D, VK_RETURN, 0, 0, kEdit, kKeyboardPass},
          {C, L'\r', 0, 0, kEdit, kKeyboardPass}}},
        {"Enter presses a button, not a box",
         {{D, VK_RETURN, 0, 0, kButton, kKeyboardPress},
          {C, L'\r', 0, 0, kButton, kKeyboardSwallow},
          {D, VK_RETURN, 0, 0, kBox, kKeyboardPass},
          {C, L'\r', 0, 0, kBox, kKeyboardPass}}},
        {"without a focus Space and Enter are left alone",
         {{D, VK_SPACE, 0, 0, kNone, kKeyboardPass}, {D, VK_RETURN, 0, 0, kNone, kKeyboardPass}}},
        {"a character typed without its key (sent by a program) is not swallowed",
         {{C, L'\t', 0, 0, kEdit, kKeyboardPass}, {C, L' ', 0, 0, kEdit, kKeyboardPass}}},
        {"only the character of the key acted on is swallowed, once",
         {{D, VK_TAB, 0, 0, kNone, kKeyboardFocusNext},
          {C, L'x', 0, 0, kEdit, kKeyboardPass},
          {C, L'\t', 0, 0, kEdit, kKeyboardPass}}},
        {"other keys pass: Esc, arrows, letters",
         {{D, VK_ESCAPE, 0, 0, kButton, kKeyboardPass},
          {C, 27, 0, 0, kButton, kKeyboardPass},
          {D, VK_LEFT, 0, 0, kEdit, kKeyboardPass},
          {D, 'A', 0, 0, kEdit, kKeyboardPass}}},
    };
    for (const KeySequence& sequence : sequences) {
        UIKeyboardState state;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const KeyStep& step = sequence.steps[i];
            EXPECT_EQ(step.expected,
                      state.Decide(step.message, step.key, step.shift, step.repeat, step.focused, 1))
                << sequence.what << ", step " << i;
        }
    }
}

TEST(KeyboardStateTest, CuesAppearWithTheFirstTabOnly) {
    UIKeyboardState state;
    // Typing, editing keys, Enter and Space: what a mouse user does in the folder box.
    for (WPARAM key : {WPARAM('A'), WPARAM(VK_BACK), WPARAM(VK_LEFT), WPARAM(VK_RETURN),
                       WPARAM(VK_SPACE), WPARAM(VK_ESCAPE)}) {
        state.Decide(WM_KEYDOWN, key, 0, 0, kAccessRoleEditableText, 1);
        state.Decide(WM_CHAR, key, 0, 0, kAccessRoleEditableText, 1);
    }
    EXPECT_FALSE(state.CuesShown());
    // A Tab with nowhere to go is not taken and shows nothing.
    EXPECT_EQ(kKeyboardPass, state.Decide(WM_KEYDOWN, VK_TAB, 0, 0, kNone, 0));
    EXPECT_FALSE(state.CuesShown());
    state.Decide(WM_KEYDOWN, VK_TAB, 0, 0, kNone, 1);
    EXPECT_TRUE(state.CuesShown());
}

// ---- reading order ------------------------------------------------------------------------------

TEST(FocusOrderTest, ReadingOrderGoesByRowsThenLeftToRight) {
    // The input page's layout (page at y 230) plus the error strip, given newest first as the
    // window's lists hold them.
    struct Case {
        const char* name;
        RECT rect;
    };
    const Case given[] = {
        {"strip close", {6, 398, 22, 414}},  {"cancel", {365, 350, 430, 375}},
        {"install", {270, 350, 335, 375}},   {"browse", {404, 250, 430, 274}},
        {"launch", {315, 295, 328, 308}},    {"taskbar", {175, 295, 188, 308}},
        {"start menu", {30, 295, 43, 308}},  {"edit", {85, 250, 395, 274}},
        {"label", {30, 254, 85, 274}},       {"banner", {0, 0, 460, 230}},
        {"close", {428, 0, 460, 20}},        {"minimize", {396, 0, 428, 20}},
    };
    const std::vector<std::string> expected = {"banner", "minimize", "close", "label", "edit",
                                               "browse", "start menu", "taskbar", "launch",
                                               "install", "cancel", "strip close"};
    std::vector<UIAccessItem> items;
    for (const Case& c : given) items.push_back(UIAccessItem{reinterpret_cast<CUIControl*>(const_cast<Case*>(&c)), c.rect});
    SortReadingOrder(items.data(), items.size());
    std::vector<std::string> order;
    for (const UIAccessItem& item : items) order.push_back(reinterpret_cast<const Case*>(item.control)->name);
    EXPECT_EQ(expected, order);
}

TEST(FocusOrderTest, NextStopWrapsAndStartsAtTheEnds) {
    struct Case {
        size_t count;
        int current, backwards, expected;
    } cases[] = {
        {0, -1, 0, -1}, {0, 0, 1, -1},                    // nowhere to go
        {3, -1, 0, 0},  {3, -1, 1, 2},  {3, 7, 0, 0},    // from no stop
        {3, 0, 0, 1},   {3, 2, 0, 0},                    // forwards, wrapping
        {3, 1, 1, 0},   {3, 0, 1, 2},                    // backwards, wrapping
        {1, 0, 0, 0},   {1, 0, 1, 0},                    // a single stop stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, NextStopIndex(c.count, c.current, c.backwards))
            << c.count << " stops, from " << c.current << (c.backwards ? " backwards" : "");
}

// ---- a window driven by keys -----------------------------------------------------------------

class ClickCounter : public CUIButtonHandler, public CUIEditHandler {
public:
    int OnClick(CUIControl* control) override {
        clicks.push_back(control);
        return 1;
    }
    int OnEnter(CUIEdit*) override {
        ++enters;
        return 0;
    }
    std::vector<CUIControl*> clicks;
    int enters = 0;
};

const COLORREF kCueColour = RGB(0x2C, 0x8C, 0xD2);

class KeyboardWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateDefault());
        ASSERT_TRUE(lower.Create(&window, 1, 1, 0, 0, 0, 200, 460, 200));
        ASSERT_TRUE(upper.Create(&window, 2, 1, 0, 0, 0, 0, 460, 200));
        strip = MakeStrip(10, 10, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(99, 99, 99)});
        ButtonStyle button;
        button.image = strip;
        button.handler = &counter;
        ASSERT_TRUE(ok.Create(&lower, 10, 300, 100, 60, 30, 1, 1, 0, &button));
        ASSERT_TRUE(captionButton.Create(&upper, 11, 400, 0, 30, 20, 1, 1, 0, &button));
        captionButton.SetTabStop(0);
        ASSERT_TRUE(disabled.Create(&lower, 12, 10, 150, 60, 30, 1, 0, 0, &button));
        CheckStyle check;
        check.uncheckedImage = check.checkedImage = strip;
        ASSERT_TRUE(box.Create(&lower, 13, 10, 60, 13, 13, 1, 1, 0, &check));
        EditStyle edit;
        edit.text.Assign(L"C:\\Corvane");
        edit.handler = &counter;
        edit.margins = RECT{5, 4, 5, 4};
        ASSERT_TRUE(folder.Create(&lower, 14, 20, 20, 300, 24, 1, 1, 0, &edit));
        SetShift(false);
    }
    void TearDown() override {
        SetShift(false);
        folder.Destroy();
        box.Destroy();
        disabled.Destroy();
        captionButton.Destroy();
        ok.Destroy();
        upper.Destroy();
        lower.Destroy();
        window.DestroyNativeWindow();
        Gdiplus::DllExports::GdipDisposeImage(strip);
        DrainMessages();
    }
    void Press(WPARAM key) { KeyStroke(window.Handle(), key); }
    static void SetShift(bool down) { HoldShift(down); }
    int Checked() {
        int checked = -1;
        box.GetCheck(&checked);
        return checked;
    }
    // Whether every pixel of the 1-pixel ring kFocusCueGap outside rect is the cue colour, or
    // (cue false) none is.
    bool Ring(const PaintedPixels& pixels, RECT rect, bool cue) {
        InflateRect(&rect, 2, 2);
        for (int x = rect.left; x < rect.right; ++x)
            for (int y : {rect.top, rect.bottom - 1})
                if ((pixels.At(x, y) == kCueColour) != cue) return false;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x : {rect.left, rect.right - 1})
                if ((pixels.At(x, y) == kCueColour) != cue) return false;
        return true;
    }

    EventLog log;
    RecordingWindow window{&log};
    RecordingPage lower{"lower", &log};
    RecordingPage upper{"upper", &log};
    Gdiplus::GpBitmap* strip = nullptr;
    ClickCounter counter;
    CUIButton ok, captionButton, disabled;
    CUICheck box;
    CUIEdit folder;
};

TEST_F(KeyboardWindowTest, TabWalksTheStopsInReadingOrderAndShiftTabBack) {
    // Not the caption button (no tab stop), not the disabled button, not the pages.
    const std::vector<CUIControl*> forwards = {&folder, &box, &ok, &folder};
    for (CUIControl* expected : forwards) {
        Press(VK_TAB);
        EXPECT_EQ(expected, window.GetFocusControl());
    }
    SetShift(true);
    const std::vector<CUIControl*> backwards = {&ok, &box, &folder, &ok};
    for (CUIControl* expected : backwards) {
        Press(VK_TAB);
        EXPECT_EQ(expected, window.GetFocusControl());
    }
    EXPECT_EQ(L"C:\\Corvane", std::wstring(folder.Text())) << "no Tab went into the edit";
    int focused = 0;
    folder.IsFocused(&focused);
    EXPECT_EQ(0, focused) << "the edit gave up its caret";
}

TEST_F(KeyboardWindowTest, SpaceAndEnterRunTheClickHandlers) {
    Press(VK_TAB);  // the edit, its caret after the text as a click at its right end puts it
    Press(VK_SPACE);
    Press(VK_RETURN);
    EXPECT_EQ(L"C:\\Corvane ", std::wstring(folder.Text())) << "Space is the edit's";
    EXPECT_EQ(1, counter.enters) << "Enter is the edit's";
    EXPECT_TRUE(counter.clicks.empty());

    Press(VK_TAB);  // the box, unticked
    Press(VK_SPACE);
    EXPECT_EQ(1, Checked());
    Press(VK_RETURN);
    EXPECT_EQ(1, Checked()) << "Enter does not toggle a box";
    Press(VK_SPACE);
    EXPECT_EQ(0, Checked());

    Press(VK_TAB);  // the button
    Press(VK_SPACE);
    Press(VK_RETURN);
    EXPECT_EQ((std::vector<CUIControl*>{&ok, &ok}), counter.clicks);
    EXPECT_EQ(L"C:\\Corvane ", std::wstring(folder.Text())) << "no character reached the edit";
}

TEST_F(KeyboardWindowTest, AFocusOnAHiddenPageDoesNotAct) {
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_EQ(&ok, window.GetFocusControl());
    lower.Hide();
    Press(VK_SPACE);
    EXPECT_TRUE(counter.clicks.empty());
    // Nothing left to stop at: Tab is an ordinary key again and reaches the pages.
    log.clear();
    Press(VK_TAB);
    EXPECT_FALSE(log.empty());
}

TEST_F(KeyboardWindowTest, TheFocusCueShowsOnlyAfterTheKeyboardMovedTheFocus) {
    RECT folderRect = {20, 220, 320, 244};
    PaintedPixels before;
    before.Paint(window, 460, 400);
    // A mouse user: clicks into the edit (the focus with its caret), types, ticks the box.
    MouseMove(window.Handle(), 100, 230);
    MouseMove(window.Handle(), 100, 230);
    Click(window.Handle(), 100, 230);
    ASSERT_EQ(&folder, window.GetFocusControl());
    SendMessageW(window.Handle(), WM_KEYDOWN, 'A', 1);
    SendMessageW(window.Handle(), WM_CHAR, L'A', 1);
    PaintedPixels typed;
    typed.Paint(window, 460, 400);
    EXPECT_TRUE(Ring(before, folderRect, false));
    EXPECT_TRUE(Ring(typed, folderRect, false)) << "no cue for a mouse user";

    Press(VK_TAB);  // on to the box
    Press(VK_TAB);  // on to the button
    PaintedPixels cued;
    cued.Paint(window, 460, 400);
    EXPECT_TRUE(Ring(cued, RECT{300, 300, 360, 330}, true));
    EXPECT_TRUE(Ring(cued, folderRect, false)) << "one cue, on the focused control";
    // Once shown, the cue follows the focus also when the mouse moves it.
    Click(window.Handle(), 100, 230);
    PaintedPixels clicked;
    clicked.Paint(window, 460, 400);
    EXPECT_TRUE(Ring(clicked, folderRect, true));
}

}  // namespace

namespace {

TEST_F(KeyboardWindowTest, TheTreeHasEveryVisibleControlWithItsStates) {
    box.SetCheck(1);
    ok.Hide();
    UIAccessItem items[CUIWindow::kMaxAccessItems];
    size_t count = window.CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
    // Reading order over both pages: the caption button (upper page, top right), then the
    // lower page's edit, box and the disabled button; the hidden button is not there.
    std::vector<CUIControl*> controls;
    for (size_t i = 0; i < count; ++i) controls.push_back(items[i].control);
    EXPECT_EQ((std::vector<CUIControl*>{&captionButton, &folder, &box, &disabled}), controls);
    EXPECT_EQ(10, items[3].rect.left) << "client coordinates";
    EXPECT_EQ(350, items[3].rect.top);

    struct Expected {
        CUIControl* control;
        long role;
        long state;
    } expected[] = {
        {&captionButton, ROLE_SYSTEM_PUSHBUTTON, 0},
        {&folder, ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE},
        {&box, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
        {&disabled, ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE},
    };
    for (const Expected& e : expected) {
        UIAccessFacts facts;
        e.control->GetAccessFacts(&facts);
        int enabled = 0;
        e.control->IsEnabled(&enabled);
        EXPECT_EQ(e.role, AccessRoleNumber(facts.role));
        EXPECT_EQ(e.state, AccessStateBits(facts, enabled, e.control->IsKeyboardStop(), 0));
    }
}

}  // namespace
