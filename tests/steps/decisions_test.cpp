// The plain decisions of the install steps, and the installed-items map.
#include <gtest/gtest.h>

#include "engine/filesystem/folders.h"
#include "engine/installed_items.h"
#include "engine/removal.h"
#include "engine/shortcuts.h"

TEST(InstalledItemsTest, KeepsNamesInOrdinalOrderAndTheFirstKind) {
    CInstalledItems items;
    // Upper case sorts before lower case, "_" (0x5F) between them, CJK after all ASCII.
    for (const wchar_t* name : {L"zephyn.exe", L"Qt5Core.dll", L"_tmp", L"澄溪视联操作手册.doc", L"app", L"App"})
        ASSERT_EQ(1, items.Insert(name, 1));
    ASSERT_EQ(1, items.Insert(L"app", 0));  // already there: the first kind stays
    EXPECT_EQ(1, items.Insert(L"plugins", 0));

    const wchar_t* expected[] = {L"App", L"Qt5Core.dll", L"_tmp", L"app", L"plugins", L"zephyn.exe", L"澄溪视联操作手册.doc"};
    ASSERT_EQ(7u, items.Count());
    for (size_t i = 0; i < items.Count(); ++i) EXPECT_STREQ(expected[i], items.NameAt(i)) << i;
    EXPECT_EQ(1, items.Find(L"app"));
    EXPECT_EQ(0, items.Find(L"plugins"));
    EXPECT_EQ(-1, items.Find(L"APP"));
}

TEST(InstalledItemsTest, GrowsPastItsFirstBlock) {
    CInstalledItems items;
    for (int i = 299; i >= 0; --i) {
        wchar_t name[16];
        swprintf(name, 16, L"item%03d", i);
        ASSERT_EQ(1, items.Insert(name, i % 2));
    }
    ASSERT_EQ(300u, items.Count());
    EXPECT_STREQ(L"item000", items.NameAt(0));
    EXPECT_STREQ(L"item299", items.NameAt(299));
    EXPECT_EQ(1, items.Find(L"item123"));
}

TEST(RemovalDecisionTest, SixtyFourBitPlatformsLookOnlyAtTheThirtyTwoBitView) {
    const wchar_t plain[] =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{3F9B2D10-6C4E-4A85-B7D1-0E5C92A7F3B6}_is1";
    const wchar_t wow[] =
        L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{3F9B2D10-6C4E-4A85-B7D1-0E5C92A7F3B6}_is1";
    EXPECT_STREQ(wow, EarlierGenerationKey(PROCESSOR_ARCHITECTURE_AMD64));
    EXPECT_STREQ(wow, EarlierGenerationKey(PROCESSOR_ARCHITECTURE_IA64));
    EXPECT_STREQ(plain, EarlierGenerationKey(PROCESSOR_ARCHITECTURE_INTEL));
    EXPECT_STREQ(plain, EarlierGenerationKey(PROCESSOR_ARCHITECTURE_ARM64));
}

TEST(RemovalDecisionTest, EarlierClientProgramComesFromTheQuotedUninstallCommand) {
    struct Case {
        const wchar_t* command;
        int derived;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Program Files (x86)\\Corvane\\unins000.exe\"", 1, L"C:\\Program Files (x86)\\Corvane\\zephyn.exe"},
        {L"\"C:\\Old\\unins000.exe\" /LOG", 1, L"C:\\Old\\zephyn.exe"},
        // No quotes: the uninstaller still runs, but no program is ended.
        {L"C:\\Old\\unins000.exe", 0, L""},
        {L"\"unins000.exe\"", 0, L""},
        {L"", 0, L""},
    };
    for (const Case& c : cases) {
        wchar_t program[MAX_PATH];
        EXPECT_EQ(c.derived, EarlierClientProgram(c.command, program)) << c.command;
        EXPECT_STREQ(c.program, program) << c.command;
    }
    wchar_t program[MAX_PATH];
    EXPECT_EQ(0, EarlierClientProgram(nullptr, program));
}

TEST(RemovalDecisionTest, EarlierClientProgramThatDoesNotFitIsNotDerived) {
    std::wstring command = L"\"C:\\" + std::wstring(250, L'a') + L"\\u.exe\"";
    wchar_t program[MAX_PATH];
    EXPECT_EQ(0, EarlierClientProgram(command.c_str(), program));
}

TEST(RemovalDecisionTest, UninstallerArgumentsCarryTheWindowInSignedDecimal) {
    struct Case {
        INT_PTR handle;
        const wchar_t* arguments;
    } cases[] = {
        {0x000A0B2C, L" 0 658220"},
        {static_cast<INT_PTR>(static_cast<int>(0xFFFF1234)), L" 0 -60876"},
        {0, L" 0 0"},
    };
    for (const Case& c : cases) {
        wchar_t arguments[51];
        FormatUninstallerArguments(reinterpret_cast<HWND>(c.handle), arguments);
        EXPECT_STREQ(c.arguments, arguments);
    }
}

TEST(ShortcutDecisionTest, QuickLaunchOnlyWhenAskedAndNotOnTen) {
    struct Case {
        int option;
        const wchar_t* os;
        bool pin;
    } cases[] = {
        {1, L"7", true}, {1, L"8.1", true}, {5, L"xp", true}, {1, L"Unknown", true}, {1, L"", true},
        {1, L"10", false}, {0, L"7", false}, {0, L"10", false}, {1, L"10.0", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pin, ShouldPinToTaskbar(c.option, c.os)) << c.option << " " << c.os;
}

TEST(PathTest, DriveFormAndExistence) {
    EXPECT_EQ(0, DriveOfPathExists(L"C:"));
    EXPECT_EQ(1, DriveOfPathExists(L"C:\\"));
    EXPECT_EQ(1, DriveOfPathExists(L"C:\\no\\such\\folder\\yet"));
    EXPECT_EQ(0, DriveOfPathExists(L"C:/Windows"));
    EXPECT_EQ(0, DriveOfPathExists(L"\\\\server\\share\\x"));
    EXPECT_EQ(0, DriveOfPathExists(L"Windows"));
    EXPECT_EQ(0, DriveOfPathExists(nullptr));

    EXPECT_EQ(1, IsExistingAbsolutePath(L"C:\\windows"));
    EXPECT_EQ(0, IsExistingAbsolutePath(L"C:\\no\\such\\folder\\yet"));
    EXPECT_EQ(0, IsExistingAbsolutePath(L"C:"));
    EXPECT_EQ(0, IsExistingAbsolutePath(L""));
}

TEST(PathTest, DriveThatIsNotThereFails) {
    // Find a letter the machine has no drive for.
    DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Z'; letter > L'D'; --letter) {
        if (drives & (1u << (letter - L'A'))) continue;
        wchar_t path[] = {letter, L':', L'\\', L'x', L'\0'};
        EXPECT_EQ(0, DriveOfPathExists(path));
        return;
    }
}
