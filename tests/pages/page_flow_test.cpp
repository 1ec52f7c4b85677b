// The input page, the error strip and the finish page driven through the window's input, as a
// user drives them.
#include "page_test_support.h"

#include <shlobj.h>

#include <vector>

#include "engine/client_launch.h"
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

// Records how the finish page starts the client, in the order asked.
class FakeClientStarter : public CClientStarter {
public:
    ElevationKind Elevation() override { return elevation; }
    int StartAsDesktopUser(const wchar_t* file, const wchar_t* folder, int showCommand) override {
        Record(L"shell", file, folder, showCommand);
        return shellAnswers;
    }
    void StartDirectly(const wchar_t* file, const wchar_t* folder, int showCommand) override {
        Record(L"direct", file, folder, showCommand);
    }
    void Record(const wchar_t* how, const wchar_t* file, const wchar_t* folder, int showCommand) {
        calls.push_back(std::wstring(how) + L" " + file + L" in " + folder + L" show " + std::to_wstring(showCommand));
    }

    ElevationKind elevation = kElevationDefault;
    int shellAnswers = 1;
    std::vector<std::wstring> calls;
};

// Collects what the program says to a debugger while it lives: the platform raises the text as
// an exception that a debugger, or a vectored handler like this one, sees first. One at a time.
class DebugTraceRecorder {
public:
    DebugTraceRecorder() : handler_(AddVectoredExceptionHandler(1, &DebugTraceRecorder::Catch)) { current_ = this; }
    ~DebugTraceRecorder() {
        RemoveVectoredExceptionHandler(handler_);
        current_ = nullptr;
    }
    DebugTraceRecorder(const DebugTraceRecorder&) = delete;
    DebugTraceRecorder& operator=(const DebugTraceRecorder&) = delete;
    bool Saw(const std::string& part) const { return text_.find(part) != std::string::npos; }

private:
    static LONG CALLBACK Catch(EXCEPTION_POINTERS* pointers) {
        const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
        // The ANSI text: the plain form's first pair, the wide form's (newer platforms) second.
        int pair = record->ExceptionCode == DBG_PRINTEXCEPTION_C ? 0 : record->ExceptionCode == 0x4001000A ? 2 : -1;
        if (current_ && pair >= 0 && record->NumberParameters >= static_cast<DWORD>(pair + 2))
            current_->text_.append(reinterpret_cast<const char*>(record->ExceptionInformation[pair + 1]),
                                   static_cast<size_t>(record->ExceptionInformation[pair]));
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static DebugTraceRecorder* current_;
    void* handler_;
    std::string text_;
};
DebugTraceRecorder* DebugTraceRecorder::current_ = nullptr;

// Puts a starter in place for as long as it lives.
class StarterInPlace {
public:
    explicit StarterInPlace(CClientStarter* starter) { SetClientStarter(starter); }
    ~StarterInPlace() { SetClientStarter(nullptr); }
    StarterInPlace(const StarterInPlace&) = delete;
    StarterInPlace& operator=(const StarterInPlace&) = delete;
};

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
    // Opens the window with these choices stored, lets the worker report success and presses
    // "完 成 安 装". The window's handle from before the press; null when the finish page is missing.
    HWND PressFinish(int launch, const wchar_t* installDir) {
        OpenMainWindow();
        InstallOptions options = {};
        options.launchOption = launch;
        wcscpy(options.installDir, installDir);
        if (!window.StoreInstallOptions(options) || !window.CreateProgressPage()) return nullptr;
        SendMessageW(Handle(), WM_SETUP_NOTIFY, 7, 0);
        if (!window.GetFinishPage()) return nullptr;
        HWND hwnd = Handle();
        PageTest::Click(layout::kFinishPage.x + layout::kFinishButton.x + layout::kFinishButton.width / 2,
                        layout::kFinishPage.y + layout::kFinishButton.y + layout::kFinishButton.height / 2);
        return hwnd;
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

TEST_F(PageFlowTest, FinishAsksTheDesktopShellOnlyWhenElevated) {
    const std::wstring shell = L"shell C:\\Corvane\\zephyn\\qxlauncher.exe in C:\\Corvane\\zephyn show 1";
    const std::wstring direct = L"direct C:\\Corvane\\zephyn\\qxlauncher.exe in C:\\Corvane\\zephyn show 1";
    struct Case {
        const char* what;
        ElevationKind elevation;
        int shellAnswers;
        int launch;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"elevated: the shell starts it", kElevationFull, 1, 1, {shell}},
        {"elevated, no desktop shell: started here", kElevationFull, 0, 1, {shell, direct}},
        {"account control off", kElevationDefault, 1, 1, {direct}},
        {"filtered token", kElevationLimited, 1, 1, {direct}},
        {"XP", kElevationUnknown, 1, 1, {direct}},
        {"not asked for", kElevationFull, 1, 0, {}},
    };
    for (const Case& c : cases) {
        FakeClientStarter starter;
        starter.elevation = c.elevation;
        starter.shellAnswers = c.shellAnswers;
        StarterInPlace inPlace(&starter);
        DebugTraceRecorder trace;
        HWND hwnd = PressFinish(c.launch, L"C:\\Corvane\\zephyn");
        ASSERT_NE(nullptr, hwnd) << c.what;
        EXPECT_EQ(c.calls, starter.calls) << c.what;
        // A direct start after the shell did not answer says so to a debugger.
        EXPECT_EQ(c.calls.size() == 2, trace.Saw("no desktop shell answered")) << c.what;
        EXPECT_FALSE(IsWindow(hwnd)) << c.what;
        EXPECT_TRUE(Pump());
    }
}

TEST_F(PageFlowTest, FinishButtonClosesTheInstaller) {
    for (int launch : {0, 1}) {
        // A folder without a launcher: starting it fails quietly and changes nothing else. The
        // platform's own starter: under Wine that is the desktop shell's route.
        HWND hwnd = PressFinish(launch, L"C:\\no-such-folder\\zephyn");
        ASSERT_NE(nullptr, hwnd) << launch;
        EXPECT_FALSE(IsWindow(hwnd)) << launch;
        EXPECT_TRUE(Pump());
    }
}
