// The plain decisions of the install steps, and the installed-items map.
#include <gtest/gtest.h>

#include <vector>

#include "base/handles.h"
#include "engine/client_launch.h"
#include "engine/filesystem/folder_access.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/links.h"
#include "engine/installed_items.h"
#include "engine/removal.h"
#include "engine/shortcuts.h"

// Insert returns 1 for a new name and for one already present. Find returns the stored kind, or -1
// when absent. Names compare case-sensitively, so "APP" is not found.
TEST(InstalledItemsTest, KeepsNamesInOrdinalOrderAndTheFirstKind) {
    CInstalledItems items;
    // Upper case sorts before lower case, "_" (0x5F) between them, CJK after all ASCII.
    for (const wchar_t* name : {L"zephyn.exe", L"Qt5Core.dll", L"_tmp", L"澄溪视联操作手册.doc", L"app", L"App"})
        ASSERT_EQ(1, items.Insert(name, 1));
    // The second Insert of "app" with kind 0 still returns 1, and Find below still reports kind 1.
    ASSERT_EQ(1, items.Insert(L"app", 0));  // already there: the first kind stays
    EXPECT_EQ(1, items.Insert(L"plugins", 0));

    // "app" and "App" stay as two entries, giving seven names in all.
    const wchar_t* expected[] = {L"App", L"Qt5Core.dll", L"_tmp", L"app", L"plugins", L"zephyn.exe", L"澄溪视联操作手册.doc"};
    ASSERT_EQ(7u, items.Count());
    for (size_t i = 0; i < items.Count(); ++i) EXPECT_STREQ(expected[i], items.NameAt(i)) << i;
    EXPECT_EQ(1, items.Find(L"app"));
    EXPECT_EQ(0, items.Find(L"plugins"));
    EXPECT_EQ(-1, items.Find(L"APP"));
}

TEST(InstalledItemsTest, GrowsPastItsFirstBlock) {
    CInstalledItems items;
    // Inserting in descending order places each new name ahead of all earlier ones.
    for (int i = 299; i >= 0; --i) {
        wchar_t name[16];
        // Zero padding makes ordinal order equal numeric order, so item000 is first and item299
        // last.
        swprintf(name, 16, L"item%03d", i);
        ASSERT_EQ(1, items.Insert(name, i % 2));
    }
    ASSERT_EQ(300u, items.Count());
    EXPECT_STREQ(L"item000", items.NameAt(0));
    EXPECT_STREQ(L"item299", items.NameAt(299));
    // Kinds were i % 2, so item123 holds 1.
    EXPECT_EQ(1, items.Find(L"item123"));
}

// The Wow6432Node key is chosen for AMD64 and IA64. Intel and ARM64 get the plain key.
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

// From a quoted uninstaller path, the file name is replaced by zephyn.exe and 1 is returned. An
// unquoted command, a quoted name without a folder, or an empty command gives 0 and an empty
// program.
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
    // The derived path has 3 + 250 + 1 + 10 = 264 characters and cannot fit MAX_PATH (260). The
    // uninstaller path itself, at 259, would fit.
    std::wstring command = L"\"C:\\" + std::wstring(250, L'a') + L"\\u.exe\"";
    wchar_t program[MAX_PATH];
    EXPECT_EQ(0, EarlierClientProgram(command.c_str(), program));
}

// The window handle is written as a signed decimal after " 0 ". 0x000A0B2C is 655360 + 2860 =
// 658220. 0xFFFF1234 read as int is -(65536 - 4660) = -60876.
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

// Any nonzero option pins, unless the system text is exactly "10". "10.0", "Unknown" and an empty
// text all pin.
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

// The shell answer decides only for full elevation: through the desktop shell if it answered,
// otherwise directly without it. Every other elevation launches directly whatever the shell did.
TEST(LaunchDecisionTest, OnlyAnElevatedRunGoesThroughTheDesktopShell) {
    struct Case {
        const char* what;
        ElevationKind elevation;
        bool shellAnswered;
        LaunchWay way;
    } cases[] = {
        {"account control restart, shell answers", kElevationFull, true, kLaunchThroughDesktopShell},
        {"account control restart, no desktop shell", kElevationFull, false, kLaunchDirectlyWithoutShell},
        {"account control off or unfiltered administrator", kElevationDefault, false, kLaunchDirectly},
        {"the same, a shell that would answer", kElevationDefault, true, kLaunchDirectly},
        {"filtered token", kElevationLimited, true, kLaunchDirectly},
        {"XP", kElevationUnknown, false, kLaunchDirectly},
        {"XP, a shell that would answer", kElevationUnknown, true, kLaunchDirectly},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.way, DecideLaunchWay(c.elevation, c.shellAnswered)) << c.what;
        // The shell is asked exactly where its answer matters.
        EXPECT_EQ(c.elevation == kElevationFull, RunsAboveDesktopUser(c.elevation)) << c.what;
    }
}

// DriveOfPathExists needs a drive letter, a colon and a backslash, and then checks only the drive,
// not the rest of the path. IsExistingAbsolutePath needs the whole path to exist; "C:\windows"
// passes in lower case.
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
    // Letters Z down to E are tried. letter - 'A' gives the bit in the GetLogicalDrives mask, e.g.
    // 25 for Z. If every one is in use, nothing is checked.
    for (wchar_t letter = L'Z'; letter > L'D'; --letter) {
        if (drives & (1u << (letter - L'A'))) continue;
        wchar_t path[] = {letter, L':', L'\\', L'x', L'\0'};
        EXPECT_EQ(0, DriveOfPathExists(path));
        return;
    }
}

// Only name surrogates lead elsewhere; compressed, deduplicated and placeholder files are
// ordinary files that a reinstall replaces and the configuration step writes.
TEST(LinkDecisionTest, OnlyNameSurrogatesAndUnreadableTagsAreLinks) {
    // Without the reparse attribute, or with INVALID_FILE_ATTRIBUTES, nothing is a link. With it,
    // tag 0 counts as a link, as does any tag with the name-surrogate bit 0x20000000, which mount
    // points and symbolic links carry. 0x80000017 and 0x9000001A lack that bit.
    const DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        const char* what;
        DWORD attributes;
        DWORD tag;
        bool link;
    } cases[] = {
        {"junction or mount point", reparse | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, true},
        {"symbolic link", reparse, IO_REPARSE_TAG_SYMLINK, true},
        {"folder symbolic link", reparse | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, true},
        {"another name surrogate", reparse, 0x20000001u | 0x80000000u, true},
        {"tag not readable", reparse, 0, true},
        {"CompactOS / compact /exe (WOF)", reparse, 0x80000017u, false},
        {"deduplicated", reparse, IO_REPARSE_TAG_DEDUP, false},
        {"cloud placeholder", reparse, 0x9000001Au, false},
        {"hierarchical storage", reparse, IO_REPARSE_TAG_HSM, false},
        {"no reparse point, whatever the tag", FILE_ATTRIBUTE_NORMAL, IO_REPARSE_TAG_SYMLINK, false},
        {"no such name", INVALID_FILE_ATTRIBUTES, IO_REPARSE_TAG_SYMLINK, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.link, IsLinkReparse(c.attributes, c.tag)) << c.what;
}

// What the users' inherited entry may reach below the shared data folder.
TEST(FolderAccessDecisionTest, OnlyItemsThatAreNeitherLinksNorSecondNamesInherit) {
    // An item inherits only if it is not a link under the same tag rule and has exactly one name.
    // A count of 2 or 3 refuses even an ordinary or compressed file.
    const DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        const char* what;
        DWORD attributes, tag, names;
        bool inherits;
    } cases[] = {
        {"file with one name", FILE_ATTRIBUTE_NORMAL, 0, 1, true},
        {"file with a second name elsewhere", FILE_ATTRIBUTE_NORMAL, 0, 2, false},
        {"folder", FILE_ATTRIBUTE_DIRECTORY, 0, 1, true},
        {"junction", FILE_ATTRIBUTE_DIRECTORY | reparse, IO_REPARSE_TAG_MOUNT_POINT, 1, false},
        {"file symbolic link", reparse, IO_REPARSE_TAG_SYMLINK, 1, false},
        {"compressed file", reparse, 0x80000017u, 1, true},
        {"compressed file with a second name", reparse, 0x80000017u, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inherits, ReceivesInheritedAccess(c.attributes, c.tag, c.names)) << c.what;
}

namespace {

// Holds one entry's header flags, its access mask, and whether its SID is the built-in Users
// group.
struct AceView {
    BYTE flags;
    DWORD mask;
    bool users;
};

// Reads each entry of the list as an access-allowed entry. A null list gives an empty vector.
std::vector<AceView> Entries(PACL acl) {
    BYTE users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof users;
    CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size);
    std::vector<AceView> entries;
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        GetAce(acl, i, reinterpret_cast<void**>(&ace));
        entries.push_back({ace->Header.AceFlags, ace->Mask, EqualSid(&ace->SidStart, users) != FALSE});
    }
    return entries;
}

}  // namespace

// The entry an item below inherits, written by the installer itself instead of the platform's
// propagation: the item's own entries first, the users' inherited full control after them, and
// on a folder the inherit-only entry that passes it on. A second install does not pile them up.
TEST(FolderAccessDecisionTest, TheInheritedEntryComesAfterTheItemsOwnAndIsReplacedNotPiledUp) {
    // The item's own list holds one explicit entry, full file access for Administrators with flags
    // 0, which must stay first.
    BYTE admins[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof admins;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size));
    BYTE buffer[256];
    PACL own = reinterpret_cast<PACL>(buffer);
    ASSERT_TRUE(InitializeAcl(own, sizeof buffer, ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAceEx(own, ACL_REVISION, 0, FILE_ALL_ACCESS, admins));

    // A file is expected to get two entries and a folder three.
    for (bool container : {false, true}) {
        PACL first = nullptr;
        // Each returned list is held by LocalMemory until the end of its loop pass.
        ASSERT_EQ(1, InheritUsersFullAccess(own, container, &first));
        LocalMemory firstMemory(first);
        PACL second = nullptr;
        // Feeding the first result back in must give the same count, so the earlier Users entries
        // are replaced rather than added again.
        ASSERT_EQ(1, InheritUsersFullAccess(first, container, &second));
        LocalMemory secondMemory(second);
        for (PACL acl : {first, second}) {
            std::vector<AceView> entries = Entries(acl);
            ASSERT_EQ(container ? 3u : 2u, entries.size()) << container;
            EXPECT_FALSE(entries[0].users);
            EXPECT_EQ(0, entries[0].flags);
            EXPECT_TRUE(entries[1].users);
            EXPECT_EQ(INHERITED_ACE, entries[1].flags);
            EXPECT_EQ(static_cast<DWORD>(FILE_ALL_ACCESS), entries[1].mask);
            if (container) {
                // Only a folder gets this inherit-only entry. It passes GENERIC_ALL on to the
                // files and folders created below it.
                EXPECT_EQ(INHERITED_ACE | INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, entries[2].flags);
                EXPECT_EQ(static_cast<DWORD>(GENERIC_ALL), entries[2].mask);
            }
        }
    }
}
