/*
 * Tests the install-folder rules: CheckInstallFolder's verdict and composed target for typed
 * folders, with a fake drive probe in place of the real one, the complaint text for each verdict,
 * how ComposeInstallTarget joins a folder and "zephyn" with one backslash, the default folder
 * under a Program Files root, and the page font height choice.
 */
#include "pages/install_folder.h"
#include "pages/page_kit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives C and D exist; the form test is DriveOfPathExists's: "X:\" and more.
int FakeDriveExists(const wchar_t* path) {
    // Anything shorter than three characters, or without ':' then '\' after the first letter, has
    // no drive, so "D:", "Corvane" and "\\server\share" are all refused.
    if (!path || wcslen(path) < 3 || path[1] != L':' || path[2] != L'\\') return 0;
    return path[0] == L'C' || path[0] == L'D';
}

// The target the check should write; refused folders expect an empty string.
struct FolderCase {
    std::wstring folder;
    InstallFolderVerdict verdict;
    std::wstring target;
};

std::wstring Repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

}  // namespace

TEST(InstallFolderTest, VerdictAndTargetForTypedFolders) {
    // "C:\" + 245 characters + "\zephyn" is 255 characters: fits; one character less room
    // per step until the target needs 260.
    std::wstring fits = L"C:\\" + Repeat(L'a', 249);       // 252 + 7 = 259 characters
    std::wstring tooLong = L"C:\\" + Repeat(L'a', 250);    // 253 + 7 = 260: no room for the terminator
    const FolderCase cases[] = {
        {L"", kFolderEmpty, L""},
        {L"C:\\Program Files (x86)\\Corvane", kFolderAccepted, L"C:\\Program Files (x86)\\Corvane\\zephyn"},
        {L"D:\\", kFolderAccepted, L"D:\\zephyn"},
        {L"C:\\apps\\", kFolderAccepted, L"C:\\apps\\zephyn"},
        {L"D:\\not\\made\\yet", kFolderAccepted, L"D:\\not\\made\\yet\\zephyn"},
        {L"D:", kFolderNoDrive, L""},
        {L"Q:\\Corvane", kFolderNoDrive, L""},
        {L"Corvane", kFolderNoDrive, L""},
        {L"\\\\server\\share", kFolderNoDrive, L""},
        {fits, kFolderAccepted, fits + L"\\zephyn"},
        {tooLong, kFolderNoDrive, L""},
        {L"C:\\" + Repeat(L'b', 400), kFolderNoDrive, L""},
    };
    for (const FolderCase& c : cases) {
        // Prefilled with "stale" so the empty targets expected for refusals prove that the check
        // clears the buffer rather than leaving it untouched.
        wchar_t target[MAX_PATH] = L"stale";
        EXPECT_EQ(c.verdict, CheckInstallFolder(c.folder.c_str(), FakeDriveExists, target, MAX_PATH))
            << std::string(c.folder.begin(), c.folder.end());
        EXPECT_EQ(c.target, std::wstring(target)) << std::string(c.folder.begin(), c.folder.end());
    }
    wchar_t target[MAX_PATH];
    // A null folder counts as empty, and with no probe even "C:\x", which the fake probe would
    // accept, is refused as having no drive.
    EXPECT_EQ(kFolderEmpty, CheckInstallFolder(nullptr, FakeDriveExists, target, MAX_PATH));
    EXPECT_EQ(kFolderNoDrive, CheckInstallFolder(L"C:\\x", nullptr, target, MAX_PATH));
}

TEST(InstallFolderTest, ComplaintForEachVerdict) {
    EXPECT_STREQ(L"错误提示：安装目录不能为空，请输入正确的安装目录后再进行安装！",
                 InstallFolderComplaint(kFolderEmpty));
    EXPECT_STREQ(L"错误提示：安装目录所在分区不存在，请输入正确的安装目录后再进行安装！",
                 InstallFolderComplaint(kFolderNoDrive));
    EXPECT_EQ(nullptr, InstallFolderComplaint(kFolderAccepted));
}

TEST(InstallFolderTest, ComposeAppendsOneSeparator) {
    const struct { const wchar_t* folder; const wchar_t* target; } cases[] = {
        {L"C:\\Corvane", L"C:\\Corvane\\zephyn"},
        {L"C:\\Corvane\\", L"C:\\Corvane\\zephyn"},
        {L"Corvane", L"Corvane\\zephyn"},
        {L"C:\\a\\b\\c", L"C:\\a\\b\\c\\zephyn"},
    };
    for (const auto& c : cases) {
        wchar_t target[MAX_PATH];
        ASSERT_EQ(1, ComposeInstallTarget(c.folder, target, MAX_PATH));
        EXPECT_STREQ(c.target, target);
    }
    wchar_t small[10];
    // "C:\abc" plus "\zephyn" is 13 characters, more than the 10-character buffer holds, so
    // composing fails with 0 and leaves an empty string.
    EXPECT_EQ(0, ComposeInstallTarget(L"C:\\abc", small, 10));
    EXPECT_STREQ(L"", small);
}

TEST(InstallFolderTest, DefaultFolderUnderProgramFiles) {
    wchar_t folder[MAX_PATH];
    DefaultInstallFolder(L"C:\\Program Files (x86)", folder, MAX_PATH);
    EXPECT_STREQ(L"C:\\Program Files (x86)\\Corvane", folder);
    DefaultInstallFolder(L"", folder, MAX_PATH);
    EXPECT_STREQ(L"", folder);
    // 255 characters plus "\Corvane" is 263, past MAX_PATH, so the result is emptied.
    DefaultInstallFolder(Repeat(L'p', 255).c_str(), folder, MAX_PATH);
    EXPECT_STREQ(L"", folder);
}

TEST(PageFontTest, SmallHeightOnlyOnXpWithAnApplication) {
    const struct { const wchar_t* os; int app; int height; } cases[] = {
        {L"xp", 1, 15}, {L"7", 1, 18}, {L"10", 1, 18}, {L"xp", 0, 18}, {nullptr, 1, 18}, {L"", 1, 18},
    };
    // The small height 15 is chosen only for "xp" with a nonzero application flag; a null or empty
    // system name gets 18.
    for (const auto& c : cases) EXPECT_EQ(c.height, PageFontHeight(18, 15, c.os, c.app));
}
