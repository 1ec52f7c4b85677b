// The controls' state logic, driven through real window messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit_support.h"
#include "ui/button.h"
#include "ui/check.h"
#include "ui/image.h"
#include "ui/progress.h"
#include "ui/refresh_pacer.h"
#include "ui/text.h"

namespace {

// Records every notification as "<id>:<event>".
class RecordingHandlers : public CUIButtonHandler, public CUITextHandler, public CUICheckHandler,
                          public CUIProgressListener {
public:
    int OnClick(CUIControl* control) override { return Record(control, "click"); }
    int OnDoubleClick(CUIControl* control) override { return Record(control, "double"); }
    int OnChecked(CUIControl* control) override { return Record(control, "checked"); }
    int OnUnchecked(CUIControl* control) override { return Record(control, "unchecked"); }
    int OnPosChanged(CUIProgress* progress, unsigned pos) override {
        return Record(progress, "pos" + std::to_string(pos));
    }
    EventLog log;

private:
    // Tags each event with the control's id read through GetId, so one log can hold events from
    // several controls. Every notification returns 1.
    int Record(CUIControl* control, const std::string& event) {
        int id = 0;
        control->GetId(&id);
        log.push_back(std::to_string(id) + ":" + event);
        return 1;
    }
};

// Each test gets a fresh window with one page at y 100, 460 by 300. The mouse helpers add 100 to
// y, so tests give points in page coordinates.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateDefault());
        ASSERT_TRUE(page.Create(&window, 1, 1, 0, 0, 0, 100, 460, 300));
    }
    // The page goes before the native window, and the queue is drained so that no leftover message
    // reaches the next test.
    void TearDown() override {
        page.Destroy();
        window.DestroyNativeWindow();
        DrainMessages();
    }
    // Moves twice to (x, y) in page coordinates: once to enter the page, once for the controls.
    void Hover(int x, int y) {
        MouseMove(window.Handle(), x, y + 100);
        MouseMove(window.Handle(), x, y + 100);
    }
    void Move(int x, int y) { MouseMove(window.Handle(), x, y + 100); }
    void Down(int x, int y) { LButtonDown(window.Handle(), x, y + 100); }
    void Up(int x, int y) { LButtonUp(window.Handle(), x, y + 100); }
    void DblClk(int x, int y) { LButtonDblClk(window.Handle(), x, y + 100); }

    // Declared before window and page, which take its address, so that it is built before them.
    EventLog windowLog;
    RecordingWindow window{&windowLog};
    RecordingPage page{"page", &windowLog};
    RecordingHandlers handlers;
};

// The button and the text share the state machine; each case runs on both.
struct StatefulCase {
    const char* name;
    // make receives both handler kinds and uses the one its control takes; the int is the enabled
    // flag. The caller owns and deletes the result.
    std::function<CUIStatefulControl*(CUIView*, CUIButtonHandler*, CUITextHandler*, int)> make;
};

// Id 204 at (10,10), 65 by 25 and visible, so page point (20,20) lies on it. EXPECT_TRUE reports a
// failed Create without ending the case.
CUIStatefulControl* MakeButton(CUIView* page, CUIButtonHandler* handler, CUITextHandler*, int enabled) {
    CUIButton* button = new CUIButton;
    ButtonStyle style;
    style.handler = handler;
    style.text.Assign(L"OK");
    EXPECT_TRUE(button->Create(page, 204, 10, 10, 65, 25, 1, enabled, 0, &style));
    return button;
}

// Id 200 with the same rectangle as the button, so the same points hit either control.
CUIStatefulControl* MakeText(CUIView* page, CUIButtonHandler*, CUITextHandler* handler, int enabled) {
    CUIText* text = new CUIText;
    TextStyle style;
    style.handler = handler;
    style.text.Assign(L"同意协议");
    EXPECT_TRUE(text->Create(page, 200, 10, 10, 65, 25, 1, enabled, 0, &style));
    return text;
}

const StatefulCase kStatefulCases[] = {{"button", MakeButton}, {"text", MakeText}};

TEST_F(ControlTest, ButtonAndTextFollowTheMouseAndReportTheClickOnRelease) {
    for (const StatefulCase& c : kStatefulCases) {
        SCOPED_TRACE(c.name);
        handlers.log.clear();
        // Both handler pointers are the same recorder, so either control reports into one log.
        CUIStatefulControl* control = c.make(&page, &handlers, &handlers, 1);
        int id = 0;
        control->GetId(&id);
        std::string click = std::to_string(id) + ":click";
        EXPECT_EQ(kStateNormal, control->GetState());

        // Hover enters the page and then the control, so the state is hover before the press.
        Hover(20, 20);
        EXPECT_EQ(kStateHover, control->GetState());
        Down(20, 20);
        EXPECT_EQ(kStatePressed, control->GetState());
        EXPECT_TRUE(handlers.log.empty());
        Up(20, 20);
        EXPECT_EQ(kStateHover, control->GetState());
        // Nothing was logged on the press; the one click arrives on release.
        EXPECT_EQ((EventLog{click}), handlers.log);

        // Pressed elsewhere, released over the control: still a click.
        Move(300, 200);
        // Leaving the control drops it back to normal.
        EXPECT_EQ(kStateNormal, control->GetState());
        Down(300, 200);
        Move(21, 21);
        Up(21, 21);
        EXPECT_EQ((EventLog{click, click}), handlers.log);

        // A double click arrives as down, up, double click, up.
        handlers.log.clear();
        Down(21, 21);
        Up(21, 21);
        DblClk(21, 21);
        Up(21, 21);
        // That gesture gives a click, a double and a second click: the double-click message stands
        // in for the second press, and its release reports a click again.
        EXPECT_EQ((EventLog{click, std::to_string(id) + ":double", click}), handlers.log);

        control->Destroy();
        delete control;
        // The pointer leaves after each case, so the next control starts in the normal state.
        Move(300, 200);
    }
}

TEST_F(ControlTest, DisabledButtonShowsFrameThreeIgnoresTheMouseAndEnablingShowsFrameZero) {
    for (const StatefulCase& c : kStatefulCases) {
        SCOPED_TRACE(c.name);
        handlers.log.clear();
        CUIStatefulControl* control = c.make(&page, &handlers, &handlers, 0);
        EXPECT_EQ(kStateDisabled, control->GetState());
        Hover(20, 20);
        Down(20, 20);
        Up(20, 20);
        EXPECT_EQ(kStateDisabled, control->GetState());
        // A disabled control reports nothing and stays disabled through hover, press and release.
        EXPECT_TRUE(handlers.log.empty());

        EXPECT_TRUE(control->Enable());
        EXPECT_EQ(kStateNormal, control->GetState());  // even with the pointer over it
        EXPECT_TRUE(control->Disable());
        EXPECT_EQ(kStateDisabled, control->GetState());
        control->Destroy();
        delete control;
        Move(300, 200);
    }
}

// A control whose veto hooks refuse the change named by `vetoing`.
class VetoingControl : public CUIControl {
public:
    // A hook returning 1 refuses its change. Each hook returns 1 only when vetoing names that
    // change, so an empty vetoing lets everything through.
    std::string vetoing;
    int OnShowing() override { return vetoing == "show"; }
    int OnHiding() override { return vetoing == "hide"; }
    int OnEnabling() override { return vetoing == "enable"; }
    int OnDisabling() override { return vetoing == "disable"; }
    int OnMoving(int, int) override { return vetoing == "move"; }
    int OnSizing(int, int) override { return vetoing == "size"; }
};

TEST_F(ControlTest, VetoHooksStopEveryChange) {
    struct Case {
        const char* veto;
        int startVisible, startEnabled;
        std::function<int(CUIControl&)> change;
    };
    const Case cases[] = {
        {"show", 0, 1, [](CUIControl& c) { return c.Show(); }},
        {"hide", 1, 1, [](CUIControl& c) { return c.Hide(); }},
        {"enable", 1, 0, [](CUIControl& c) { return c.Enable(); }},
        {"disable", 1, 1, [](CUIControl& c) { return c.Disable(); }},
        {"move", 1, 1, [](CUIControl& c) { return c.SetPosition(50, 60); }},
        {"size", 1, 1, [](CUIControl& c) { return c.SetSize(70, 80); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.veto);
        VetoingControl control;
        // Id 9 at (1,2), 3 by 4, with the case's starting flags; the veto is armed only after
        // Create.
        ASSERT_TRUE(control.Create(&page, 9, 1, 2, 3, 4, c.startVisible, c.startEnabled, 0, nullptr));
        control.vetoing = c.veto;
        // A refused change returns 0 and, as checked below, leaves visibility, enabling and the
        // rectangle as they started.
        EXPECT_EQ(0, c.change(control));
        int visible = -1, enabled = -1, x = 0, y = 0, w = 0, h = 0;
        control.IsVisible(&visible);
        control.IsEnabled(&enabled);
        control.GetRect(&x, &y, &w, &h);
        EXPECT_EQ(c.startVisible, visible);
        EXPECT_EQ(c.startEnabled, enabled);
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), (std::vector<int>{x, y, w, h}));
        // Without the veto the same change goes through.
        control.vetoing.clear();
        EXPECT_EQ(1, c.change(control));
        control.Destroy();
    }
}

TEST_F(ControlTest, SetSizeWithOnlyANewHeightRepaints) {
    VetoingControl control;
    ASSERT_TRUE(control.Create(&page, 9, 1, 2, 30, 40, 1, 1, 0, nullptr));
    // The window is shown without activation and then validated, so any invalid region later must
    // come from the control.
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    ValidateRect(window.Handle(), nullptr);
    // An unchanged size returns false and asks for no repaint; a height one pixel larger returns
    // true and does.
    EXPECT_FALSE(control.SetSize(30, 40));
    EXPECT_FALSE(NeedsRepaint(window.Handle()));
    EXPECT_TRUE(control.SetSize(30, 41));
    EXPECT_TRUE(NeedsRepaint(window.Handle()));
    int w = 0, h = 0;
    control.GetSize(&w, &h);
    EXPECT_EQ(41, h);
    control.Destroy();
}

TEST_F(ControlTest, DetachedControlsRefuseEverythingAndANullStyleFailsCreate) {
    CUIButton button;
    int out = 5;
    // Before Create, every call fails.
    EXPECT_FALSE(button.Show());
    EXPECT_FALSE(button.SetText(L"x"));
    EXPECT_FALSE(button.GetId(&out));
    // A null style fails Create and leaves the control unattached and unknown to the page.
    EXPECT_FALSE(button.Create(&page, 1, 0, 0, 10, 10, 1, 1, 0, nullptr));
    EXPECT_FALSE(button.IsAttached());
    EXPECT_FALSE(page.ContainsControl(&button));
    ButtonStyle style;
    EXPECT_TRUE(button.Create(&page, 1, 0, 0, 10, 10, 1, 1, 0, &style));
    // A second Create on an attached control fails.
    EXPECT_FALSE(button.Create(&page, 1, 0, 0, 10, 10, 1, 1, 0, &style));
    ButtonStyle* own = nullptr;
    EXPECT_TRUE(button.GetStyle(&own));
    // The control keeps its own copy of the style, not the caller's address; after Destroy it has
    // none.
    EXPECT_NE(&style, own);
    button.Destroy();
    EXPECT_FALSE(button.GetStyle(&own));
}

TEST_F(ControlTest, SetCheckNotifiesAndRefusesNoChange) {
    CUICheck check;
    CheckStyle style;
    style.handler = &handlers;
    ASSERT_TRUE(check.Create(&page, 207, 30, 65, 13, 13, 1, 1, 0, &style));
    int checked = -1;
    EXPECT_TRUE(check.GetCheck(&checked));
    EXPECT_EQ(0, checked);
    // SetCheck returns false when the box already holds that value, and only real changes reach
    // the handler: one checked, one unchecked.
    EXPECT_FALSE(check.SetCheck(0));
    EXPECT_TRUE(check.SetCheck(1));
    EXPECT_FALSE(check.SetCheck(1));
    EXPECT_TRUE(check.SetCheck(0));
    EXPECT_EQ((EventLog{"207:checked", "207:unchecked"}), handlers.log);
    check.Destroy();
}

TEST_F(ControlTest, CheckBoxTogglesOnItsBoxOnlyAndTwiceOnADoubleClick) {
    CUICheck check;
    CheckStyle style;
    style.handler = &handlers;
    style.text.Assign(L"创建开始菜单快捷");
    // A control wide enough to hold its caption: clicks on the caption reach it.
    ASSERT_TRUE(check.Create(&page, 208, 30, 65, 130, 13, 1, 1, 0, &style));
    // (90,70) lies on the caption, well right of the box, so the control hovers and takes the
    // press but nothing toggles.
    Hover(90, 70);
    Down(90, 70);
    Up(90, 70);
    int checked = -1;
    check.GetCheck(&checked);
    EXPECT_EQ(0, checked);
    EXPECT_EQ(kStateHover, check.GetState());
    EXPECT_TRUE(handlers.log.empty());

    // x 35 lies within the 13-pixel box that starts at x 30.
    Move(35, 70);
    Down(35, 70);
    EXPECT_EQ(kStatePressed, check.GetState());
    Up(35, 70);
    check.GetCheck(&checked);
    EXPECT_EQ(1, checked);
    EXPECT_EQ((EventLog{"208:checked"}), handlers.log);

    handlers.log.clear();
    Down(35, 70);
    Up(35, 70);
    DblClk(35, 70);
    Up(35, 70);
    // The first press and release toggles to unchecked, and the double-click message toggles back
    // to checked; the last release adds nothing.
    EXPECT_EQ((EventLog{"208:unchecked", "208:checked"}), handlers.log);
    check.Destroy();
}

TEST(Progress, FillWidthAndTextColour) {
    // A 402-wide track with an inset of 1 leaves 400 pixels to fill.
    EXPECT_EQ(0.0f, CUIProgress::FillWidth(402, 1, 0));
    // 51% of the 400 fillable pixels is 204.
    EXPECT_FLOAT_EQ(204.0f, CUIProgress::FillWidth(402, 1, 51));
    EXPECT_FLOAT_EQ(400.0f, CUIProgress::FillWidth(402, 1, 100));
    EXPECT_FLOAT_EQ(400.0f, CUIProgress::FillWidth(402, 1, 65535));  // never past the track

    ProgressStyle style;
    // With the default style the text is grey up to 50% and white from 51%.
    EXPECT_EQ(0x5A5A5Au, CUIProgress::TextColor(style, 0));
    EXPECT_EQ(0x5A5A5Au, CUIProgress::TextColor(style, 50));
    EXPECT_EQ(0xFFFFFFu, CUIProgress::TextColor(style, 51));
    EXPECT_EQ(0xFFFFFFu, CUIProgress::TextColor(style, 100));
}

TEST_F(ControlTest, ProgressTellsItsListenerOnlyOfChanges) {
    CUIProgress progress;
    ProgressStyle style;
    style.listener = &handlers;
    ASSERT_TRUE(progress.Create(&page, 303, 30, 60, 400, 16, 1, 1, 0, &style));
    progress.SetPos(42);
    // The repeated 42 is not reported.
    progress.SetPos(42);
    progress.SetPos(100);
    EXPECT_EQ(100u, progress.GetPos());
    EXPECT_EQ((EventLog{"303:pos42", "303:pos100"}), handlers.log);
    progress.Destroy();
    // After Destroy, SetPos does nothing and GetPos reads 0.
    progress.SetPos(7);  // detached: nothing
    EXPECT_EQ(0u, progress.GetPos());
}

TEST(RefreshPacer, TheFirstChangeShowsAtOnceTheRestTogetherWhenTheIntervalIsOver) {
    struct Step {
        const char* what;
        bool timer;  // the timer runs (else a change arrives)
        DWORD now;
        UIRefreshDecision decision;  // for a change
        DWORD delay;                 // for kRefreshLater
        bool shows;                  // for the timer
    };
    // Unsigned arithmetic carries the elapsed time across the wrap: wrap + 80 becomes 16, and 16 -
    // wrap is 80 as a DWORD, so the wait is 100 - 80 = 20.
    const DWORD wrap = 0xFFFFFFC0u;  // 64 ms before the tick count wraps
    // Delays are the rest of the 100 ms interval: a change 30 ms after the showing at 1000 waits
    // 70, and the timer's showing at 1100 restarts the interval, so a change at 1101 waits 99.
    const Step steps[] = {
        {"the first change ever", false, 1000, kRefreshNow, 0, false},
        {"a change 30 ms later waits for the rest of the interval", false, 1030, kRefreshLater, 70, false},
        {"and so do the next ones", false, 1060, kRefreshWaiting, 0, false},
        {"the timer shows them", true, 1100, kRefreshNow, 0, true},
        {"a timer with nothing gathered shows nothing", true, 1150, kRefreshNow, 0, false},
        {"a change right after that showing waits again", false, 1101, kRefreshLater, 99, false},
        {"shown", true, 1200, kRefreshNow, 0, true},
        {"a change after a quiet spell shows at once", false, 5000, kRefreshNow, 0, false},
        {"exactly one interval later, too", false, 5100, kRefreshNow, 0, false},
        {"before the tick count wraps", false, wrap, kRefreshNow, 0, false},
        {"across the wrap, 80 ms later, it waits 20 ms", false, wrap + 80, kRefreshLater, 20, false},
    };
    CUIRefreshPacer pacer;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.timer) {
            // Every timer step ends the waiting, whether or not anything was gathered to show.
            EXPECT_EQ(step.shows, pacer.OnTimer(step.now));
            EXPECT_FALSE(pacer.Waiting());
            continue;
        }
        EXPECT_EQ(step.decision, pacer.OnChange(step.now, 100));
        if (step.decision == kRefreshLater) EXPECT_EQ(step.delay, pacer.Delay());
        // Waiting holds for both kRefreshLater and kRefreshWaiting.
        EXPECT_EQ(step.decision != kRefreshNow, pacer.Waiting());
    }
    pacer.Reset();
    EXPECT_EQ(kRefreshNow, pacer.OnChange(wrap + 81, 100)) << "after a reset the next change shows at once";
}

namespace {
// NAMECHANGE events the window raised, by the window's own thread (an out-of-context hook is
// called while the thread takes its messages).
HWND g_namedWindow = nullptr;
// Counts name-change events for g_namedWindow only; each test that uses it resets it first.
int g_nameChanges = 0;
void CALLBACK CountNameChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    if (hwnd == g_namedWindow) ++g_nameChanges;
}
// Runs the posted and timer messages (and the hook's calls), but no paint: whether the window
// needs one stays visible.
void RunPosted() {
    MSG msg;
    // The PM_QS_POSTMESSAGE filter also takes timer messages but leaves WM_PAINT queued, so
    // NeedsRepaint still sees the invalid region.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
        DispatchMessageW(&msg);
}
}  // namespace

TEST_F(ControlTest, PacedTextTakesEveryTextAtOnceAndShowsTheNewestOncePerInterval) {
    g_namedWindow = window.Handle();
    g_nameChanges = 0;
    // The hook is limited to this process and thread and runs out of context, so its callback runs
    // while RunPosted pumps messages.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, CountNameChange,
                                         GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hook);
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    CUIText text;
    TextStyle style;
    // A 300 ms interval; each Sleep(400) below lets one full interval pass.
    style.refreshIntervalMs = 300;
    ASSERT_TRUE(text.Create(&page, 301, 90, 24, 340, 20, 1, 1, 0, &style));
    RunPosted();
    // Creation's own messages and painting are flushed before the text changes begin.
    ValidateRect(window.Handle(), nullptr);

    ASSERT_TRUE(text.SetText(L"first"));
    RunPosted();
    EXPECT_EQ(1, g_nameChanges) << "the first text is announced at once";
    EXPECT_TRUE(NeedsRepaint(window.Handle()));
    ValidateRect(window.Handle(), nullptr);
    // Fifty texts set within the interval: each is readable at once, but none is announced or
    // painted yet.
    for (int i = 0; i < 50; ++i) {
        std::wstring name = L"file " + std::to_wstring(i);
        ASSERT_TRUE(text.SetText(name.c_str()));
        EXPECT_EQ(name, text.GetText()) << "the control holds each text as it is set";
    }
    RunPosted();
    EXPECT_EQ(1, g_nameChanges) << "texts within the interval wait";
    EXPECT_FALSE(NeedsRepaint(window.Handle()));
    Sleep(400);
    RunPosted();
    EXPECT_EQ(2, g_nameChanges) << "the newest is announced once, when the interval is over";
    EXPECT_TRUE(NeedsRepaint(window.Handle()));
    EXPECT_STREQ(L"file 49", text.GetText());

    // A quiet spell: the next text shows at once again. One that waits when its control goes
    // is never shown, and its timer does not call the gone control.
    Sleep(400);
    ASSERT_TRUE(text.SetText(L"after a pause"));
    // The first text after the pause is announced at once, making the count 3; the second waits
    // for the timer.
    ASSERT_TRUE(text.SetText(L"waiting"));
    RunPosted();
    EXPECT_EQ(3, g_nameChanges);
    // The control goes while its text waits, so once the interval passes the count stays at 3.
    text.Destroy();
    Sleep(400);
    RunPosted();
    EXPECT_EQ(3, g_nameChanges);
    UnhookWinEvent(hook);
}

TEST_F(ControlTest, ImageWithoutListenerLeavesTheClickToTheWindow) {
    CUIImage image;
    ImageStyle style;
    ASSERT_TRUE(image.Create(&page, 101, 0, 0, 460, 230, 1, 1, 0, &style));
    Hover(50, 50);
    windowLog.clear();
    Down(50, 50);
    // With no listener on the image, the press goes to the page and then on to the window, which
    // logs it in its own coordinates, 100 lower.
    EXPECT_EQ((EventLog{"page:down(50,50)", "window:down(50,150)"}), windowLog);
    image.Destroy();
}

}  // namespace
