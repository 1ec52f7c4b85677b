// The window moved to a screen of another DPI (WM_DPICHANGED): the window, its pages and their
// controls take the layout at the new scale, fonts are made again, and nothing the user or the
// worker put into the pages is lost.
#include "page_test_support.h"

#include "engine/notify.h"

#include "pages/error_view.h"
#include "pages/input_view.h"
#include "pages/layout.h"
#include "pages/page_kit.h"
#include "pages/setup_view.h"
#include "pages/show_view.h"
#include "ui/button.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/progress.h"
#include "ui/text.h"

// Found by the assertions beside LayoutRect, in the global namespace.
bool operator==(const LayoutRect& a, const LayoutRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

::std::ostream& operator<<(::std::ostream& out, const LayoutRect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

const UINT kDpiChanged = 0x02E0;
const UINT kGetDpiScaledSize = 0x02E4;

UIScale At(int dpi) {
    UIScale scale;
    scale.dpi = dpi;
    return scale;
}

LayoutRect RectOf(CUIControl* control) {
    LayoutRect rect = {-1, -1, -1, -1};
    if (control) control->GetRect(&rect.x, &rect.y, &rect.width, &rect.height);
    return rect;
}

int FontHeight(HFONT font) {
    LOGFONTW logical = {};
    return GetObjectW(font, sizeof(logical), &logical) ? logical.lfHeight : 0;
}

int Checked(CUICheck* box) {
    int checked = -1;
    box->GetCheck(&checked);
    return checked;
}

class DpiPagesTest : public PageTest {
protected:
    // What the platform sends: the new DPI in both words and its suggested window rectangle,
    // here at (left, top) and deliberately not the layout's size.
    void MoveToScreen(int dpi, int left = 100, int top = 80) {
        RECT suggested = {left, top, left + dpi * 5, top + dpi * 4};
        SendMessageW(Handle(), kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
    }
    RECT WindowRect() {
        RECT rect = {};
        GetWindowRect(Handle(), &rect);
        return rect;
    }
    // The control's client rectangle as a screen reader is told it.
    RECT AccessRect(CUIControl* control) {
        UIAccessItem items[CUIWindow::kMaxAccessItems];
        size_t count = window.CollectAccessItems(items, CUIWindow::kMaxAccessItems, 0);
        for (size_t i = 0; i < count; ++i)
            if (items[i].control == control) return items[i].rect;
        return RECT{-1, -1, -1, -1};
    }
    void StartInstalling() {
        InstallOptions options = {};
        wcscpy(options.installDir, L"C:\\Corvane\\zephyn");
        ASSERT_TRUE(window.StoreInstallOptions(options));
        ASSERT_TRUE(window.CreateProgressPage());
        window.DestroyErrorStrip();
        window.DestroyInputPage();
    }
};

TEST_F(DpiPagesTest, TheWindowAsksForItsLayoutAtTheNewDpi) {
    OpenMainWindow();
    const struct {
        int dpi, width, height;
    } cases[] = {{96, 460, 400}, {120, 575, 500}, {144, 690, 600}, {168, 805, 700}, {192, 920, 800}};
    for (const auto& c : cases) {
        SIZE size = {0, 0};
        EXPECT_TRUE(SendMessageW(Handle(), kGetDpiScaledSize, c.dpi, reinterpret_cast<LPARAM>(&size)));
        EXPECT_EQ(c.width, size.cx) << c.dpi;
        EXPECT_EQ(c.height, size.cy) << c.dpi;
    }
}

TEST_F(DpiPagesTest, InputPageKeepsWhatTheUserDidAtEveryScale) {
    OpenMainWindow();
    CInputView* input = window.GetInputPage();
    ASSERT_NE(nullptr, input);
    CUIEdit* edit = input->GetFolderEdit();
    ASSERT_NE(nullptr, edit);
    // The user clicked into the folder, typed, unticked the quick-launch box and was refused.
    Click(layout::kInputPage.x + layout::kFolderEdit.x + 300, layout::kInputPage.y + layout::kFolderEdit.y + 12);
    Type(L"x");
    input->GetTaskbarCheck()->SetCheck(0);
    window.ShowErrorStrip();
    window.GetErrorStrip()->SetMessage(L"complaint");
    const std::wstring typed = EditText();
    const size_t caret = edit->GetCaret();

    for (int dpi : {144, 120, 192, 96}) {
        SCOPED_TRACE(dpi);
        const UIScale scale = At(dpi);
        MoveToScreen(dpi);
        EXPECT_EQ(dpi, window.Scale().dpi);
        // At the platform's place, as large as the layout with the strip shown.
        const RECT rect = WindowRect();
        EXPECT_EQ(100, rect.left);
        EXPECT_EQ(80, rect.top);
        EXPECT_EQ(scale.Px(layout::kWindowWidth), rect.right - rect.left);
        EXPECT_EQ(scale.Px(layout::kChoosingErrorHeight), rect.bottom - rect.top);

        EXPECT_EQ(ScaleLayout(scale, layout::kFolderEdit), RectOf(edit));
        EXPECT_EQ(ScaleLayout(scale, layout::kLaunchCheck), RectOf(input->GetLaunchCheck()));
        EXPECT_EQ(ScaleLayout(scale, layout::kMinimizeButton), RectOf(window.GetBannerPage()->GetMinimizeButton()));
        // A screen reader is told the scaled places: the page's origin plus the control's.
        const LayoutRect page = ScaleLayout(scale, layout::kInputPage);
        const LayoutRect box = ScaleLayout(scale, layout::kStartMenuCheck);
        const RECT told = AccessRect(input->GetStartMenuCheck());
        EXPECT_EQ(page.x + box.x, told.left);
        EXPECT_EQ(page.y + box.y, told.top);
        EXPECT_EQ(box.width, told.right - told.left);
        EXPECT_EQ(box.height, told.bottom - told.top);

        // The fonts are made again at the new height.
        HFONT font = nullptr;
        ASSERT_TRUE(edit->GetFont(&font));
        EXPECT_EQ(scale.Px(18), FontHeight(font));

        // Nothing the user did is lost.
        EXPECT_EQ(typed, EditText());
        EXPECT_EQ(caret, edit->GetCaret());
        EXPECT_EQ(1, Checked(input->GetStartMenuCheck()));
        EXPECT_EQ(0, Checked(input->GetTaskbarCheck()));
        EXPECT_EQ(1, Checked(input->GetLaunchCheck()));
        EXPECT_STREQ(L"complaint", window.GetErrorStrip()->GetMessageText()->GetText());
        EXPECT_TRUE(window.GetErrorStrip()->IsShown());
        int focused = 0;
        edit->IsFocused(&focused);
        EXPECT_TRUE(focused);
    }
    // Typing goes on where it was.
    Type(L"y");
    EXPECT_EQ(typed + L"y", EditText());
}

TEST_F(DpiPagesTest, ProgressPageKeepsTheWorkerAndWhatItReported) {
    OpenMainWindow();
    StartInstalling();
    SendStatusText(Handle(), L"正在复制");
    SendMessageW(Handle(), WM_SETUP_NOTIFY, kNotifyProgress, 42);
    ASSERT_EQ(1, host.calls);

    for (int dpi : {144, 96}) {
        SCOPED_TRACE(dpi);
        const UIScale scale = At(dpi);
        MoveToScreen(dpi);
        const RECT rect = WindowRect();
        EXPECT_EQ(scale.Px(layout::kWindowWidth), rect.right - rect.left);
        EXPECT_EQ(scale.Px(layout::kInstallingHeight), rect.bottom - rect.top);
        CSetupView* progress = window.GetProgressPage();
        ASSERT_NE(nullptr, progress);
        EXPECT_EQ(ScaleLayout(scale, layout::kProgressBar), RectOf(progress->GetProgressBar()));
        EXPECT_EQ(ScaleLayout(scale, layout::kStatusText), RectOf(progress->GetStatusText()));
        EXPECT_STREQ(L"正在复制", progress->GetStatusText()->GetText());
        EXPECT_EQ(42u, progress->GetProgressBar()->GetPos());
        // The worker was started once and still runs; the close button stays hidden and the
        // minimise button in its place.
        EXPECT_EQ(1, host.calls);
        EXPECT_TRUE(window.IsInstalling());
        int closeVisible = 1;
        window.GetBannerPage()->GetCloseButton()->IsVisible(&closeVisible);
        EXPECT_FALSE(closeVisible);
        EXPECT_EQ(ScaleLayout(scale, MinimizeAlonePlace()), RectOf(window.GetBannerPage()->GetMinimizeButton()));
    }
    // Reports still arrive and the page flow goes on.
    SendMessageW(Handle(), WM_SETUP_NOTIFY, kNotifyProgress, 90);
    EXPECT_EQ(90u, window.GetProgressPage()->GetProgressBar()->GetPos());
}

}  // namespace
