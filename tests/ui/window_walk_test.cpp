// The window's input walks, fed with real window messages.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit_support.h"

namespace {

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.CreateDefault()); }
    void TearDown() override {
        for (auto& page : pages) page->Destroy();
        window.DestroyNativeWindow();
        DrainMessages();
    }

    RecordingPage* AddPage(const char* name, int x, int y, int width, int height, int visible = 1) {
        pages.emplace_back(new RecordingPage(name, &log));
        RecordingPage* page = pages.back().get();
        EXPECT_TRUE(page->Create(&window, 1, visible, 0, 0, x, y, width, height));
        return page;
    }
    RecordingControl* AddControl(RecordingPage* page, const char* name, int x, int y, int width,
                                 int height) {
        controls.emplace_back(new RecordingControl(name, &log));
        RecordingControl* control = controls.back().get();
        EXPECT_TRUE(control->CreateAt(page, x, y, width, height));
        return control;
    }
    // Everything logged since the last call.
    EventLog Take() {
        EventLog taken;
        taken.swap(log);
        return taken;
    }

    EventLog log;
    RecordingWindow window{&log};
    // Controls are declared after pages so they go first: a control outlives no page.
    std::vector<std::unique_ptr<RecordingPage>> pages;
    std::vector<std::unique_ptr<RecordingControl>> controls;
};

TEST_F(WalkTest, EnteringAPageThenAControlTakesOneMoveEach) {
    RecordingPage* page = AddPage("page", 0, 100, 460, 100);
    RecordingControl* control = AddControl(page, "c", 10, 10, 50, 20);
    Take();

    MouseMove(window.Handle(), 20, 115);  // enters the page only
    EXPECT_EQ((EventLog{"page:enter", "window:move(20,115)"}), Take());
    EXPECT_TRUE(page->IsHovered());
    EXPECT_FALSE(control->IsHovered());

    MouseMove(window.Handle(), 21, 116);  // page-relative (21,16): inside the control
    EXPECT_EQ((EventLog{"c:enter", "page:move(21,16)", "window:move(21,116)"}), Take());
    EXPECT_TRUE(control->IsHovered());

    MouseMove(window.Handle(), 22, 117);
    EXPECT_EQ((EventLog{"c:move(12,7)", "page:move(22,17)", "window:move(22,117)"}), Take());

    MouseMove(window.Handle(), 200, 150);  // off the control, still on the page
    EXPECT_EQ((EventLog{"c:leave", "page:move(200,50)", "window:move(200,150)"}), Take());
    EXPECT_FALSE(control->IsHovered());
}

TEST_F(WalkTest, AConsumingControlLetsTheWalkGoOnToTheNextPage) {
    RecordingPage* lower = AddPage("lower", 0, 0, 460, 400);
    RecordingPage* upper = AddPage("upper", 0, 0, 460, 400);  // newer: walked first
    RecordingControl* control = AddControl(upper, "c", 0, 0, 100, 100);
    control->consumeEnter = 1;
    MouseMove(window.Handle(), 5, 5);  // both pages entered: enter does not consume
    Take();

    MouseMove(window.Handle(), 6, 6);
    // The control's enter consumed the move for its page only: the upper page's own hook is
    // skipped, the lower page and the window still see the move.
    EXPECT_EQ((EventLog{"c:enter", "lower:move(6,6)", "window:move(6,6)"}), Take());
    EXPECT_TRUE(lower->IsHovered());
}

TEST_F(WalkTest, InvisiblePageIsListedButNeitherPaintedNorOfferedInput) {
    RecordingPage* hidden = AddPage("hidden", 0, 0, 460, 400, 0);
    AddControl(hidden, "c", 0, 0, 460, 400);
    EXPECT_TRUE(window.ContainsView(hidden));
    Take();

    MouseMove(window.Handle(), 10, 10);
    MouseMove(window.Handle(), 11, 11);
    Click(window.Handle(), 11, 11);
    SendMessageW(window.Handle(), WM_KEYDOWN, 'A', 0);
    HDC screen = GetDC(nullptr);
    window.PaintScene(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ((EventLog{"window:move(10,10)", "window:move(11,11)", "window:down(11,11)",
                        "window:up(11,11)", "window:key65"}),
              Take());
}

TEST_F(WalkTest, PageWhoseOnCreateRefusesStaysDetached) {
    RecordingPage page("refusing", &log);
    page.createResult = 0;
    EXPECT_FALSE(page.Create(&window, 3, 1, 0, 0, 0, 0, 100, 100));
    EXPECT_FALSE(page.IsAttached());
    EXPECT_FALSE(window.ContainsView(&page));
    EXPECT_EQ(0, page.GetId());
    // A detached page may be created again.
    page.createResult = 1;
    EXPECT_TRUE(page.Create(&window, 3, 1, 0, 0, 0, 0, 100, 100));
    EXPECT_TRUE(window.ContainsView(&page));
    EXPECT_FALSE(page.Create(&window, 3, 1, 0, 0, 0, 0, 100, 100));  // already attached
    EXPECT_TRUE(page.Destroy());
    EXPECT_FALSE(window.ContainsView(&page));
}

TEST_F(WalkTest, OfTwoControlsAtOnePlaceTheLaterGetsClicksAndIsPaintedBeneath) {
    RecordingPage* page = AddPage("page", 0, 0, 460, 400);
    AddControl(page, "earlier", 10, 10, 50, 20);
    AddControl(page, "later", 10, 10, 50, 20);
    MouseMove(window.Handle(), 20, 20);
    MouseMove(window.Handle(), 21, 21);
    Take();

    Click(window.Handle(), 21, 21);
    EXPECT_EQ((EventLog{"later:down(11,11)", "later:up(11,11)"}), Take());

    HDC screen = GetDC(nullptr);
    window.PaintScene(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    // Painted in list order: the later one first, the earlier one over it.
    EXPECT_EQ((EventLog{"page:paint(0,0)", "later:paint(10,10)", "earlier:paint(10,10)"}), Take());
}

TEST_F(WalkTest, ClickOnEmptyAreaOfAPageReachesTheWindow) {
    RecordingPage* page = AddPage("page", 0, 200, 460, 200);
    AddControl(page, "c", 10, 10, 50, 20);
    MouseMove(window.Handle(), 300, 300);
    MouseMove(window.Handle(), 301, 301);
    Take();

    Click(window.Handle(), 301, 301);
    EXPECT_EQ((EventLog{"page:down(301,101)", "window:down(301,301)", "page:up(301,101)",
                        "window:up(301,301)"}),
              Take());
}

TEST_F(WalkTest, FirstClickWithoutAMoveReachesOnlyTheWindow) {
    RecordingPage* page = AddPage("page", 0, 0, 460, 400);
    AddControl(page, "c", 0, 0, 460, 400);
    Take();
    LButtonDown(window.Handle(), 30, 40);
    EXPECT_EQ((EventLog{"window:down(30,40)"}), Take());
}

TEST_F(WalkTest, ControlOfAPageLeftQuicklyStaysHoveredUntilThePointerComesBack) {
    RecordingPage* top = AddPage("top", 0, 0, 460, 200);
    RecordingPage* bottom = AddPage("bottom", 0, 200, 460, 200);
    RecordingControl* control = AddControl(top, "c", 0, 150, 100, 50);
    MouseMove(window.Handle(), 10, 190);
    MouseMove(window.Handle(), 10, 191);
    ASSERT_TRUE(control->IsHovered());
    Take();

    MouseMove(window.Handle(), 10, 300);  // straight into the other page
    EXPECT_EQ((EventLog{"bottom:enter", "top:leave", "window:move(10,300)"}), Take());
    EXPECT_TRUE(control->IsHovered());
    EXPECT_FALSE(top->IsHovered());
    EXPECT_TRUE(bottom->IsHovered());
}

TEST_F(WalkTest, LeaveClearsControlsTellsPageAndWindowAndRearmsTracking) {
    RecordingPage* page = AddPage("page", 0, 0, 460, 400);
    RecordingControl* control = AddControl(page, "c", 0, 0, 100, 100);
    MouseMove(window.Handle(), 10, 10);
    EXPECT_TRUE(window.IsTrackingMouse());
    MouseMove(window.Handle(), 11, 11);
    Take();

    SendMessageW(window.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ((EventLog{"c:leave", "page:leave", "window:leave"}), Take());
    EXPECT_FALSE(control->IsHovered());
    EXPECT_FALSE(window.IsTrackingMouse());

    MouseMove(window.Handle(), 12, 12);
    EXPECT_TRUE(window.IsTrackingMouse());
}

TEST_F(WalkTest, WheelTowardsTheUserArrivesAs65416) {
    RecordingPage* page = AddPage("page", 0, 0, 460, 400);
    AddControl(page, "c", 0, 0, 100, 100);
    MouseMove(window.Handle(), 10, 10);
    MouseMove(window.Handle(), 11, 11);
    Take();
    SendMessageW(window.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                 MAKELPARAM(11, 11));
    EXPECT_EQ((EventLog{"c:wheel65416", "page:wheel65416", "window:wheel65416"}), Take());
}

TEST_F(WalkTest, KeysGoToEveryControlWithoutHoverUntilOneTakesThem) {
    RecordingPage* page = AddPage("page", 0, 0, 460, 400);
    RecordingControl* first = AddControl(page, "first", 0, 0, 10, 10);
    RecordingControl* second = AddControl(page, "second", 20, 0, 10, 10);  // walked first
    Take();
    SendMessageW(window.Handle(), WM_KEYDOWN, 'X', 0);
    EXPECT_EQ((EventLog{"second:key88", "first:key88", "page:key88", "window:key88"}), Take());

    first->consumeKeys = 1;
    SendMessageW(window.Handle(), WM_KEYDOWN, 'Y', 0);
    EXPECT_EQ((EventLog{"second:key89", "first:key89"}), Take());

    second->Disable();  // disabled controls are not offered keys
    SendMessageW(window.Handle(), WM_KEYDOWN, 'Z', 0);
    EXPECT_EQ((EventLog{"first:key90"}), Take());
}

TEST_F(WalkTest, FocusMovesBetweenControlsAndIsForgottenWhenTheControlGoes) {
    RecordingPage* page = AddPage("page", 0, 100, 460, 300);
    RecordingControl* a = AddControl(page, "a", 5, 6, 10, 10);
    RecordingControl* b = AddControl(page, "b", 50, 6, 10, 10);
    Take();

    EXPECT_TRUE(a->SetFocus());
    EXPECT_EQ((EventLog{"a:setfocus(5,106)"}), Take());
    EXPECT_EQ(a, window.GetFocusControl());

    EXPECT_TRUE(b->SetFocus());
    EXPECT_EQ((EventLog{"a:killfocus", "b:setfocus(50,106)"}), Take());
    EXPECT_EQ(b, window.GetFocusControl());

    b->Destroy();
    EXPECT_EQ(nullptr, window.GetFocusControl());
}

TEST_F(WalkTest, PageSetSizeToTheSameSizeReturnsZeroAndDoesNotRepaint) {
    RecordingPage* page = AddPage("page", 0, 230, 460, 170);
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    ValidateRect(window.Handle(), nullptr);
    EXPECT_FALSE(page->SetSize(460, 170));
    EXPECT_FALSE(NeedsRepaint(window.Handle()));
    EXPECT_TRUE(page->SetSize(460, 190));
    EXPECT_TRUE(NeedsRepaint(window.Handle()));
}

}  // namespace
