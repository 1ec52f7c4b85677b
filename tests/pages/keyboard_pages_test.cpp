// The installer's pages driven by the keyboard alone: the Tab order of each page, Space and
// Enter through the click handlers, Esc as the close button.
#include "page_test_support.h"

#include <vector>

#include "base/messages.h"
#include "engine/notify.h"
#include "pages/error_view.h"
#include "tests/ui/scene_support.h"
#include "pages/input_view.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/control.h"

namespace {

class KeyboardPagesTest : public PageTest {
protected:
    void Press(WPARAM key) {
        KeyStroke(Handle(), key);
        Pump();
    }
    // The name a screen reader hears for the focused control.
    std::wstring Focused() {
        CUIControl* control = window.GetFocusControl();
        if (!control) return L"<none>";
        UIAccessFacts facts;
        control->GetAccessFacts(&facts);
        return facts.name;
    }
    std::vector<std::wstring> TabThrough(size_t count) {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < count; ++i) {
            Press(VK_TAB);
            names.push_back(Focused());
        }
        return names;
    }
    void Notify(WPARAM code) { SendMessageW(Handle(), WM_SETUP_NOTIFY, code, 0); }
    int Checked(CUICheck* box) {
        int checked = -1;
        box->GetCheck(&checked);
        return checked;
    }
};

const std::vector<std::wstring> kInputOrder = {
    L"安装目录", L"浏览", L"创建开始菜单快捷", L"创建快速启动快捷", L"安装完成立即启动",
    L"安 装", L"取 消"};

}  // namespace

TEST_F(KeyboardPagesTest, TabWalksTheInputPageAndTheShownErrorStripInReadingOrder) {
    OpenMainWindow();
    EXPECT_EQ(L"<none>", Focused()) << "nothing has the focus before the first Tab";
    std::vector<std::wstring> expected = kInputOrder;
    expected.push_back(kInputOrder[0]);
    EXPECT_EQ(expected, TabThrough(8)) << "the banner's own buttons are passed by";

    // An empty folder refused by Enter on "安 装": the strip's close icon joins the walk.
    window.GetInputPage()->GetFolderEdit()->SetText(L"");
    TabThrough(5);
    ASSERT_EQ(L"安 装", Focused());
    Press(VK_RETURN);
    ASSERT_TRUE(window.GetErrorStrip()->IsShown());
    EXPECT_EQ(0, host.calls);
    EXPECT_EQ((std::vector<std::wstring>{L"取 消", L"关闭", L"安装目录"}), TabThrough(3));
    HoldShift(true);
    EXPECT_EQ((std::vector<std::wstring>{L"关闭"}), TabThrough(1));
    HoldShift(false);
    // Space on the close icon hides the strip; Tab goes on from the top of the page.
    Press(VK_SPACE);
    EXPECT_FALSE(window.GetErrorStrip()->IsShown());
    EXPECT_EQ(400, WindowSize().cy);
    EXPECT_EQ((std::vector<std::wstring>{L"安装目录"}), TabThrough(1));
}

TEST_F(KeyboardPagesTest, KeysAloneChooseTheOptionsAndStartTheInstallation) {
    OpenMainWindow();
    CInputView* input = window.GetInputPage();
    const std::wstring folder = EditText();
    Press(VK_TAB);
    Press(VK_RETURN);  // in the folder box: no installation
    EXPECT_EQ(0, host.calls);
    EXPECT_EQ(folder, EditText()) << "neither the Tab nor the Enter went into the text";
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_SPACE);  // "创建开始菜单快捷"
    Press(VK_TAB);
    Press(VK_TAB);
    Press(VK_SPACE);  // "安装完成立即启动"
    EXPECT_EQ(0, Checked(input->GetStartMenuCheck()));
    EXPECT_EQ(1, Checked(input->GetTaskbarCheck()));
    EXPECT_EQ(0, Checked(input->GetLaunchCheck()));
    Press(VK_TAB);
    ASSERT_EQ(L"安 装", Focused());
    Press(VK_SPACE);
    ASSERT_EQ(1, host.calls);
    EXPECT_EQ(folder + L"\\zephyn", host.options.installDir);
    EXPECT_EQ(0, host.options.startMenuOption);
    EXPECT_EQ(1, host.options.taskbarOption);
    EXPECT_EQ(0, host.options.launchOption);

    // The progress page has nothing to stop at; the finish page has its one button.
    EXPECT_EQ(L"<none>", TabThrough(1)[0]);
    Notify(kNotifySuccess);
    EXPECT_EQ((std::vector<std::wstring>{L"完 成 安 装", L"完 成 安 装"}), TabThrough(2));
    HWND hwnd = Handle();
    Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(KeyboardPagesTest, EscActsAsTheCloseButtonOnlyWhileItIsShown) {
    OpenMainWindow();
    HWND hwnd = Handle();
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(hwnd));

    OpenMainWindow();
    hwnd = Handle();
    TabThrough(6);
    Press(VK_RETURN);
    ASSERT_TRUE(window.IsInstalling());
    Press(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(hwnd)) << "never while the installation runs";
    Notify(kNotifyFailure);  // the close button comes back
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(hwnd));
}
