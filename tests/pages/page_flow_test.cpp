// The input page, the error strip and the finish page driven through the window's input, as a
// user drives them.
#include "page_test_support.h"

#include <shlobj.h>

#include "engine/filesystem/folders.h"
#include "pages/end_view.h"
#include "pages/error_view.h"
#include "pages/input_view.h"
#include "pages/layout.h"
#include "pages/setup_view.h"
#include "ui/check.h"
#include "ui/edit.h"
#include "ui/text.h"

namespace {

const wchar_t kEmptyMessage[] = L"错误提示：安装目录不能为空，请输入正确的安装目录后再进行安装！";
const wchar_t kDriveMessage[] = L"错误提示：安装目录所在分区不存在，请输入正确的安装目录后再进行安装！";

// A client point dx, dy into a control of the input page.
POINT InInputPage(const LayoutRect& control, int dx, int dy) {
    return {layout::kInputPage.x + control.x + dx, layout::kInputPage.y + control.y + dy};
}

const POINT kEdit = InInputPage(layout::kFolderEdit, 115, 12);
const POINT kInstall = InInputPage(layout::kInstallButton, 32, 12);
const POINT kCancel = InInputPage(layout::kCancelButton, 32, 12);
const POINT kStartMenuBox = InInputPage(layout::kStartMenuCheck, 6, 6);
const POINT kStartMenuLabel = InInputPage(layout::kStartMenuCheck, 70, 6);  // its caption, right of the box
const POINT kTaskbarBox = InInputPage(layout::kTaskbarCheck, 6, 6);

class PageFlowTest : public PageTest {
protected:
    void Click(POINT point) { PageTest::Click(point.x, point.y); }
    void SetFolder(const std::wstring& text) {
        ASSERT_NE(nullptr, window.GetInputPage());
        window.GetInputPage()->GetFolderEdit()->SetText(text.c_str());
    }
    std::wstring StripMessage() {
        return window.GetErrorStrip() ? window.GetErrorStrip()->GetMessageText()->GetText() : L"<none>";
    }
    int Checked(CUICheck* box) {
        int checked = -1;
        box->GetCheck(&checked);
        return checked;
    }
    void ExpectRefused(const std::wstring& folder, const wchar_t* message) {
        SetFolder(folder);
        Click(kInstall);
        EXPECT_EQ(message, StripMessage()) << std::string(folder.begin(), folder.end());
        EXPECT_TRUE(window.GetErrorStrip()->IsShown());
        EXPECT_EQ(420, WindowSize().cy);
        EXPECT_NE(nullptr, window.GetInputPage());
        EXPECT_EQ(0, host.calls);
        InstallOptions stored = {};
        EXPECT_EQ(0, window.GetInstallOptions(&stored));
    }
};

}  // namespace

TEST_F(PageFlowTest, StartsWithTheDefaultFolderAndTickedBoxes) {
    OpenMainWindow();
    wchar_t programFiles[MAX_PATH] = L"";
    ASSERT_TRUE(GetSpecialFolderPath(CSIDL_PROGRAM_FILES, programFiles));
    EXPECT_EQ(std::wstring(programFiles) + L"\\Corvane", EditText());
    CInputView* input = window.GetInputPage();
    EXPECT_EQ(1, Checked(input->GetStartMenuCheck()));
    EXPECT_EQ(1, Checked(input->GetTaskbarCheck()));
    EXPECT_EQ(1, Checked(input->GetLaunchCheck()));
}

TEST_F(PageFlowTest, RefusedFoldersShowTheirMessageAndTypingHidesIt) {
    OpenMainWindow();
    ExpectRefused(L"", kEmptyMessage);
    // One typed character hides the strip at once.
    Click(kEdit);
    Type(L"D");
    EXPECT_FALSE(window.GetErrorStrip()->IsShown());
    EXPECT_EQ(400, WindowSize().cy);
    EXPECT_EQ(kEmptyMessage, StripMessage());  // kept while hidden

    ExpectRefused(L"D:", kDriveMessage);
    ExpectRefused(L"Q:\\Corvane", kDriveMessage);
    ExpectRefused(L"Corvane", kDriveMessage);
    ExpectRefused(L"C:\\" + std::wstring(300, L'x'), kDriveMessage);
    ExpectRefused(L"C:\\" + std::wstring(251, L'x'), kDriveMessage);  // fits, "\zephyn" does not
}

TEST_F(PageFlowTest, InstallHandsOverTheComposedFolderAndOptions) {
    OpenMainWindow();
    ExpectRefused(L"", kEmptyMessage);
    SetFolder(L"C:\\Program Files (x86)\\Corvane");
    Click(kStartMenuLabel);  // the label does not toggle its box
    EXPECT_EQ(1, Checked(window.GetInputPage()->GetStartMenuCheck()));
    Click(kStartMenuBox);
    Click(kTaskbarBox);
    EXPECT_EQ(0, Checked(window.GetInputPage()->GetStartMenuCheck()));
    Click(kInstall);

    EXPECT_EQ(nullptr, window.GetInputPage());
    EXPECT_EQ(nullptr, window.GetErrorStrip());
    ASSERT_NE(nullptr, window.GetProgressPage());
    EXPECT_EQ(350, WindowSize().cy);
    ASSERT_EQ(1, host.calls);
    EXPECT_STREQ(L"C:\\Program Files (x86)\\Corvane\\zephyn", host.options.installDir);
    EXPECT_EQ(0, host.options.startMenuOption);
    EXPECT_EQ(0, host.options.taskbarOption);
    EXPECT_EQ(1, host.options.launchOption);
    InstallOptions stored = {};
    ASSERT_EQ(1, window.GetInstallOptions(&stored));
    EXPECT_STREQ(host.options.installDir, stored.installDir);
}

TEST_F(PageFlowTest, DriveRootAndTrailingSeparatorGetNoDoubledSeparator) {
    const struct { const wchar_t* folder; const wchar_t* target; } cases[] = {
        {L"C:\\", L"C:\\zephyn"},
        {L"C:\\not\\there\\yet\\", L"C:\\not\\there\\yet\\zephyn"},
    };
    for (const auto& c : cases) {
        host.calls = 0;
        OpenMainWindow();
        SetFolder(c.folder);
        Click(kInstall);
        ASSERT_EQ(1, host.calls) << c.folder;
        EXPECT_STREQ(c.target, host.options.installDir);
        window.DestroyNativeWindow();
        Pump();
    }
}

TEST_F(PageFlowTest, EnterInTheEditDoesNotInstall) {
    OpenMainWindow();
    Click(kEdit);
    SendMessageW(Handle(), WM_CHAR, 13, 0);
    Pump();
    EXPECT_NE(nullptr, window.GetInputPage());
    EXPECT_EQ(0, host.calls);
}

TEST_F(PageFlowTest, CancelEndsTheInstallerWithoutOptions) {
    OpenMainWindow();
    HWND hwnd = Handle();
    Click(kCancel);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(Pump());
    EXPECT_EQ(0, host.calls);
    InstallOptions stored = {};
    EXPECT_EQ(0, window.GetInstallOptions(&stored));
}

TEST_F(PageFlowTest, FinishButtonClosesTheInstaller) {
    for (int launch : {0, 1}) {
        OpenMainWindow();
        InstallOptions options = {};
        options.launchOption = launch;
        // A folder without a launcher: starting it fails quietly and changes nothing else.
        wcscpy(options.installDir, L"C:\\no-such-folder\\zephyn");
        ASSERT_TRUE(window.StoreInstallOptions(options));
        ASSERT_TRUE(window.CreateProgressPage());
        SendMessageW(Handle(), WM_SETUP_NOTIFY, 7, 0);
        ASSERT_NE(nullptr, window.GetFinishPage());
        HWND hwnd = Handle();
        PageTest::Click(layout::kFinishPage.x + layout::kFinishButton.x + layout::kFinishButton.width / 2,
                        layout::kFinishPage.y + layout::kFinishButton.y + layout::kFinishButton.height / 2);
        EXPECT_FALSE(IsWindow(hwnd)) << launch;
        EXPECT_TRUE(Pump());
    }
}
