// Shortcuts as shell link files in a fresh prefix, read back through IShellLinkW.
#include <shlobj.h>
#include <gtest/gtest.h>

#include "engine/filesystem/folders.h"
#include "engine/notify.h"
#include "engine/os_version.h"
#include "engine/shortcuts.h"
#include "steps_support.h"
#include "tests/engine_spine/notify_recorder.h"

namespace {

const std::wstring kInstallDir = L"C:\\Program Files (x86)\\Corvane\\zephyn";

std::wstring StartMenuFolder() { return SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\澄溪视联"; }
std::wstring DesktopLink() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\澄溪视联.lnk"; }
std::wstring QuickLaunchLink() {
    return SpecialFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch\\澄溪视联.lnk";
}

const std::vector<std::wstring> kTexts = {
    L"3:正在添加\"澄溪视联\"的桌面快捷方式",
    L"3:正在添加\"澄溪视联\"的开始菜单快捷方式",
    L"3:正在添加\"澄溪视联\"的快速任务栏快捷方式",
    L"4:99",
};

void Clean() {
    DeleteFolderWithContents(StartMenuFolder().c_str());
    DeleteFileW(DesktopLink().c_str());
    DeleteFileW(QuickLaunchLink().c_str());
}

// Runs the step on platform os with the options and expects its three texts and one tick.
void RunStep(const wchar_t* os, int startMenu, int taskbar) {
    UseTestProduct();
    NotifyRecorder recorder;
    short counter = 98;
    ASSERT_EQ(1, CreateShortcutsOn(os, recorder.window(), L"C:\\work", &counter,
                                   MakeOptions(kInstallDir, startMenu, taskbar)));
    recorder.Drain();
    EXPECT_EQ(kTexts, recorder.Lines());
    EXPECT_EQ(99, counter);
}

}  // namespace

TEST(CreateShortcutsTest, AllThreeKindsWithTheirTargetsFoldersAndDescriptions) {
    Clean();
    RunStep(L"7", 1, 1);

    ExpectLink(DesktopLink(), kInstallDir + L"\\qxlauncher.exe", L"澄溪视联客户端");
    EXPECT_EQ((std::vector<std::wstring>{L"卸装澄溪视联.lnk", L"启动澄溪视联.lnk", L"澄溪视联操作手册.lnk"}),
              ListFolder(StartMenuFolder()));
    ExpectLink(StartMenuFolder() + L"\\启动澄溪视联.lnk", kInstallDir + L"\\qxlauncher.exe", L"启动澄溪视联客户端");
    ExpectLink(StartMenuFolder() + L"\\卸装澄溪视联.lnk", kInstallDir + L"\\UnInit00.exe", L"卸装澄溪视联客户端");
    ExpectLink(StartMenuFolder() + L"\\澄溪视联操作手册.lnk", kInstallDir + L"\\澄溪视联操作手册.doc",
               L"澄溪视联操作手册");
    ExpectLink(QuickLaunchLink(), kInstallDir + L"\\qxlauncher.exe", L"澄溪视联客户端");
}

TEST(CreateShortcutsTest, OptionsOffStillPostTheirTexts) {
    Clean();
    // A start-menu folder of the user's that must not be touched when the option is off.
    CreateFolderChain((StartMenuFolder() + L"\\").c_str());
    WriteBytes(StartMenuFolder() + L"\\notes.txt", "mine");
    RunStep(L"7", 0, 0);
    EXPECT_TRUE(Exists(DesktopLink()));
    EXPECT_EQ((std::vector<std::wstring>{L"notes.txt"}), ListFolder(StartMenuFolder()));
    EXPECT_FALSE(Exists(QuickLaunchLink()));
}

TEST(CreateShortcutsTest, NoQuickLaunchLinkOnTen) {
    Clean();
    RunStep(L"10", 1, 1);
    EXPECT_FALSE(Exists(QuickLaunchLink()));
    EXPECT_TRUE(Exists(StartMenuFolder() + L"\\启动澄溪视联.lnk"));
}

TEST(CreateShortcutsTest, AReinstallLeavesExactlyTheThreeNewLinks) {
    UseTestProduct();
    ASSERT_EQ(1, CreateShortcutsOn(L"7", nullptr, L"C:\\work", nullptr, MakeOptions(L"C:\\old", 1, 0)));
    WriteBytes(StartMenuFolder() + L"\\readme.txt", "stray");
    CreateFolderChain((StartMenuFolder() + L"\\old tools\\").c_str());
    WriteBytes(StartMenuFolder() + L"\\old tools\\tool.lnk", "stray");

    short counter = 98;
    NotifyRecorder recorder;
    ASSERT_EQ(1, CreateShortcutsOn(L"7", recorder.window(), L"C:\\work", &counter, MakeOptions(kInstallDir, 1, 0)));
    EXPECT_EQ((std::vector<std::wstring>{L"卸装澄溪视联.lnk", L"启动澄溪视联.lnk", L"澄溪视联操作手册.lnk"}),
              ListFolder(StartMenuFolder()));
    ExpectLink(StartMenuFolder() + L"\\启动澄溪视联.lnk", kInstallDir + L"\\qxlauncher.exe", L"启动澄溪视联客户端");
    // The desktop link is overwritten in place.
    ExpectLink(DesktopLink(), kInstallDir + L"\\qxlauncher.exe", L"澄溪视联客户端");
}

TEST(CreateShortcutsTest, WithoutWindowOrWorkFolderOnlyTheProgressTicks) {
    UseTestProduct();
    Clean();
    NotifyRecorder recorder;
    short counter = 98;
    EXPECT_EQ(1, CreateShortcutsOn(L"7", recorder.window(), L"", &counter, MakeOptions(kInstallDir, 1, 1)));
    recorder.Drain();
    EXPECT_EQ((std::vector<std::wstring>{L"4:99"}), recorder.Lines());
    EXPECT_FALSE(Exists(DesktopLink()));
    EXPECT_FALSE(Exists(StartMenuFolder()));
}

TEST(CreateShellLinkTest, NeedsTargetFolderAndName) {
    std::wstring folder = FreshFolder(L"links");
    EXPECT_EQ(0, CreateShellLink(L"", folder.c_str(), L"a", L"d"));
    EXPECT_EQ(0, CreateShellLink(L"C:\\x.exe", L"", L"a", L"d"));
    EXPECT_EQ(0, CreateShellLink(L"C:\\x.exe", folder.c_str(), nullptr, L"d"));
    EXPECT_EQ(0, CreateShellLink(L"C:\\x.exe", (folder + L"\\missing").c_str(), L"a", L"d"));
    // A target that does not exist still gets its link.
    ASSERT_EQ(1, CreateShellLink(L"C:\\nowhere\\x.exe", folder.c_str(), L"a", nullptr));
    ExpectLink(folder + L"\\a.lnk", L"C:\\nowhere\\x.exe", L"");
    EXPECT_EQ(0, ResetStartMenuFolder(L""));
    EXPECT_EQ(0, CreateStartMenuShortcut(L"C:\\x.exe", L"", L"a", L"d"));
}

TEST(CreateShortcutsTest, TheStepAsksThePlatformItsName) {
    UseTestProduct();
    Clean();
    short counter = 98;
    ASSERT_EQ(1, CreateShortcuts(NotifyRecorder().window(), L"C:\\work", &counter, MakeOptions(kInstallDir, 0, 1)));
    wchar_t name[16] = L"";
    GetOSName(name);
    EXPECT_EQ(wcscmp(name, L"10") != 0, Exists(QuickLaunchLink())) << name;
}
