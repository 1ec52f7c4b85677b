// The start-up decisions: the platform's name, whether to refuse, restart or go on, and which
// client programs are looked for.
#include <gtest/gtest.h>

#include <string>

#include "app/environment.h"

namespace {

TEST(OsNameFromVersion, NamesEachKnownVersion) {
    struct Case {
        DWORD major, minor;
        const wchar_t* name;
    } cases[] = {
        {5, 0, L"2000"},   {5, 1, L"xp"},       {5, 2, L"Server 2003"}, {5, 3, L"Unknown"},
        {6, 0, L"vista"},  {6, 1, L"7"},        {6, 2, L"8"},           {6, 3, L"8.1"},
        {6, 4, L"Unknown"}, {10, 0, L"10"},     {10, 7, L"10"},         {4, 0, L"Unknown"},
        {11, 0, L"Unknown"}, {0, 0, L"Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, OsNameFromVersion(c.major, c.minor)) << c.major << "." << c.minor;
        EXPECT_LT(wcslen(c.name), kOsNameCapacity);
    }
}

TEST(GetOSName, NamesThePlatformItRunsOn) {
    DWORD major = 0, minor = 0;
    ASSERT_EQ(1, GetKernelVersion(&major, &minor));
    wchar_t name[MAX_PATH] = L"";
    EXPECT_EQ(1, GetOSName(name));
    EXPECT_STREQ(OsNameFromVersion(major, minor), name);
}

// Runs in a prefix of its own: the value is put back to what the prefix had.
TEST(IsUacEnabled, FollowsEnableLua) {
    const wchar_t kPolicies[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPolicies, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                             nullptr));
    DWORD saved = 0, bytes = sizeof(saved);
    bool had = RegQueryValueExW(key, L"EnableLUA", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved), &bytes) ==
               ERROR_SUCCESS;
    auto set = [key](DWORD value) {
        RegSetValueExW(key, L"EnableLUA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    };
    set(1);
    EXPECT_TRUE(IsUacEnabled());
    set(0);
    EXPECT_FALSE(IsUacEnabled());
    RegDeleteValueW(key, L"EnableLUA");
    EXPECT_FALSE(IsUacEnabled()) << "a missing value means off";
    if (had) set(saved);
    RegCloseKey(key);
}

TEST(DecideStartup, RefusesRestartsOrGoesOn) {
    struct Case {
        const wchar_t* os;
        bool admin, uac;
        StartupDecision decision;
    } cases[] = {
        {L"xp", false, false, kStartupRefuse},
        {L"xp", false, true, kStartupRefuse},
        {L"xp", true, false, kStartupGoOn},
        {L"xp", true, true, kStartupGoOn},
        {L"7", false, true, kStartupRelaunch},   // a filtered administrator token looks like this too
        {L"10", false, true, kStartupRelaunch},
        {L"Unknown", false, true, kStartupRelaunch},  // 6.4: still under account control
        {L"10", true, true, kStartupGoOn},
        {L"10", false, false, kStartupGoOn},     // no account control: a standard user goes on
        {L"vista", false, false, kStartupGoOn},
        {L"2000", false, false, kStartupGoOn},
        {L"", false, false, kStartupGoOn},       // version unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decision, DecideStartup(c.os, c.admin, c.uac)) << c.os << " admin=" << c.admin << " uac=" << c.uac;
}

std::vector<std::wstring> Listed(const wchar_t* work, const wchar_t* updater) {
    ClientPrograms programs;
    ListClientPrograms(work, updater, &programs);
    return std::vector<std::wstring>(programs.paths, programs.paths + programs.count);
}

TEST(ListClientPrograms, TheSevenProgramsThenTheUpdater) {
    EXPECT_EQ((std::vector<std::wstring>{
                  L"C:\\Corvane\\zephyn\\qxlauncher.exe", L"C:\\Corvane\\zephyn\\zephyn.exe",
                  L"C:\\Corvane\\zephyn\\download.exe", L"C:\\Corvane\\zephyn\\update_part.exe",
                  L"C:\\Corvane\\zephyn\\UnInit00.exe", L"C:\\Corvane\\zephyn\\Uninstall.exe",
                  L"C:\\Corvane\\zephyn\\tools\\qxr\\QXR.exe", L"D:\\Updater\\app\\update_all.exe"}),
              Listed(L"C:\\Corvane\\zephyn", L"D:\\Updater\\"));
}

TEST(ListClientPrograms, EachSourceOnItsOwn) {
    // No installed client: only the updater rule applies.
    EXPECT_EQ(std::vector<std::wstring>{L"D:\\Updater\\app\\update_all.exe"}, Listed(nullptr, L"D:\\Updater\\"));
    // The updater's folder is used as written: nothing is put between.
    EXPECT_EQ(std::vector<std::wstring>{L"D:\\Updaterapp\\update_all.exe"}, Listed(nullptr, L"D:\\Updater"));
    // The key missing from the client's configuration: a bare relative name that matches nothing.
    EXPECT_EQ(std::vector<std::wstring>{L"app\\update_all.exe"}, Listed(nullptr, L""));
    EXPECT_EQ(7u, Listed(L"C:\\c", nullptr).size());
    EXPECT_TRUE(Listed(nullptr, nullptr).empty());
}

TEST(ListClientPrograms, LeavesOutPathsThatDoNotFit) {
    std::wstring deep(MAX_PATH - 14, L'x');  // room for 13 more characters with the terminator
    std::vector<std::wstring> listed = Listed(deep.c_str(), nullptr);
    EXPECT_EQ((std::vector<std::wstring>{deep + L"\\zephyn.exe", deep + L"\\download.exe", deep + L"\\UnInit00.exe"}),
              listed);
}

}  // namespace
