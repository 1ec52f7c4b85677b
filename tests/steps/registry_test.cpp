// The client key, the URL protocol and the uninstall entry in the registry of a fresh prefix,
// read back value by value: type and exact bytes.
#include <gtest/gtest.h>

#include "engine/notify.h"
#include "engine/register.h"
#include "engine/registry.h"
#include "steps_support.h"
#include "tests/engine_spine/notify_recorder.h"

namespace {

const wchar_t kClientKey[] = L"Software\\zephyn";
const wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57}";

// Records what the installer hands to the registry.
class RecordingRegister : public CISRegister {
public:
    int SetValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes) override {
        types.push_back(type);
        counts.push_back(bytes);
        return CISRegister::SetValue(name, type, data, bytes);
    }
    std::vector<DWORD> types;
    std::vector<DWORD> counts;
};

std::vector<std::wstring> ClientTexts() {
    std::vector<std::wstring> lines = {L"3:正在创建\"HKEY_CURRENT_USER\\Software\\zephyn\"键"};
    for (const wchar_t* label : {L"默认", L"version", L"path", L"work", L"data", L"menu", L"task"})
        lines.push_back(std::wstring(L"3:正在写\"") + label + L"\"值");
    return lines;
}

const std::vector<std::wstring> kProtocolTexts = {
    L"3:正在写\"URL Protocol\"值",
    L"3:正在写\"TEST\"值",
    L"3:正在写\"默认值\"值",
};

std::vector<std::wstring> Joined(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ExpectUrlProtocol(const std::wstring& installDir) {
    ExpectString(HKEY_CLASSES_ROOT, L"QXClient", nullptr, L"QXClient");
    RegValue protocol = ReadRegValue(HKEY_CLASSES_ROOT, L"QXClient", L"URL Protocol");
    ASSERT_TRUE(protocol.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), protocol.type);
    EXPECT_EQ("", protocol.bytes);
    ExpectString(HKEY_CLASSES_ROOT, L"QXClient\\DefaultIcon", L"TEST", L"qxlauncher.exe");
    ExpectString(HKEY_CLASSES_ROOT, L"QXClient\\Shell\\open\\command", nullptr, installDir + L"\\qxlauncher.exe %1");
}

}  // namespace

TEST(CISRegisterTest, StringsAreHandedOverWithoutTheirTerminator) {
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
    RecordingRegister key;
    ASSERT_EQ(1, key.Create(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest"));
    ASSERT_EQ(1, key.SetString(nullptr, L"澄溪视联客户端"));
    ASSERT_EQ(1, key.SetString(L"URL Protocol", L""));
    EXPECT_EQ((std::vector<DWORD>{REG_SZ, REG_SZ}), key.types);
    EXPECT_EQ((std::vector<DWORD>{14, 0}), key.counts);
    key.Close();
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
}

TEST(CISRegisterTest, HoldsOneKeyAtATime) {
    CISRegister key;
    EXPECT_EQ(0, key.SetString(L"v", L"x"));
    EXPECT_EQ(0, key.Close());
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
    DWORD disposition = 0;
    ASSERT_EQ(1, key.Create(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest", 0, KEY_ALL_ACCESS, nullptr, &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    EXPECT_EQ(0, key.Create(HKEY_CURRENT_USER, L"Software\\Other"));
    EXPECT_EQ(0, key.Open(HKEY_CURRENT_USER, L"Software", KEY_READ));

    ASSERT_EQ(1, key.SetString(L"text", L"澄溪"));
    ExpectString(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest", L"text", L"澄溪");
    // Stored without a terminator, read back terminated.
    wchar_t text[8];
    ASSERT_EQ(1, key.QueryString(L"text", text, 8));
    EXPECT_STREQ(L"澄溪", text);
    wchar_t small[2];
    EXPECT_EQ(0, key.QueryString(L"text", small, 2));
    EXPECT_STREQ(L"", small);
    DWORD number = 5;
    ASSERT_EQ(1, key.SetValue(L"number", REG_DWORD, &number, sizeof number));
    EXPECT_EQ(0, key.QueryString(L"number", text, 8));
    DWORD type = 0, read = 0, size = sizeof read;
    ASSERT_EQ(1, key.QueryValue(L"number", &type, &read, &size));
    EXPECT_EQ(5u, read);
    EXPECT_EQ(1, key.DeleteValue(L"number"));
    EXPECT_EQ(0, key.DeleteValue(L"number"));
    EXPECT_EQ(1, key.Close());
    EXPECT_EQ(0, key.Close());

    EXPECT_EQ(0, key.Open(HKEY_CURRENT_USER, L"Software\\ZephynNoSuchKey", KEY_READ));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.LastResult()) << "the platform's reason is kept";
    EXPECT_EQ(0, key.SetString(L"v", L"x"));
    EXPECT_EQ(ERROR_INVALID_HANDLE, key.LastResult());
    ASSERT_EQ(1, key.Open(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest", KEY_READ));
    key.Teardown();
    EXPECT_EQ(0, key.Close());
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
}

TEST(CISRegisterTest, QueryStringTakesEveryValueThatFitsWithItsTerminator) {
    struct Case {
        size_t characters;
        bool storedWithTerminator;
        int expected;
    };
    // A full path buffer: 259 characters and the terminator.
    const Case cases[] = {{259, true, 1}, {259, false, 1}, {260, false, 0}, {260, true, 0}, {0, true, 1}};
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
    CISRegister key;
    ASSERT_EQ(1, key.Create(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest"));
    for (const Case& c : cases) {
        std::wstring stored(c.characters, L'x');
        DWORD bytes = static_cast<DWORD>((c.characters + (c.storedWithTerminator ? 1 : 0)) * sizeof(wchar_t));
        ASSERT_EQ(1, key.SetValue(L"path", REG_SZ, stored.c_str(), bytes));
        wchar_t text[MAX_PATH];
        EXPECT_EQ(c.expected, key.QueryString(L"path", text, MAX_PATH)) << c.characters << " " << c.storedWithTerminator;
        EXPECT_EQ(c.expected ? stored : std::wstring(), std::wstring(text)) << c.characters;
    }
    key.Close();
    DeleteRegTree(HKEY_CURRENT_USER, L"Software\\ZephynRegisterTest");
}

TEST(WriteRegistryTest, WritesEveryValueWithItsTextBeforeIt) {
    UseTestProduct();
    DeleteRegTree(HKEY_CURRENT_USER, kClientKey);
    DeleteRegTree(HKEY_CLASSES_ROOT, L"QXClient");
    const std::wstring installDir = L"C:\\Program Files\\App";
    NotifyRecorder recorder;
    short counter = 96;
    ASSERT_EQ(1, WriteRegistry(recorder.window(), L"C:\\work", &counter, MakeOptions(installDir, 1, 0)));
    recorder.Drain();
    EXPECT_EQ(97, counter);
    EXPECT_EQ(Joined(Joined(ClientTexts(), kProtocolTexts), {L"4:97"}), recorder.Lines());

    ExpectString(HKEY_CURRENT_USER, kClientKey, nullptr, L"澄溪视联客户端");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"version", L"2.2.0.0.0");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"path", installDir + L"\\qxlauncher.exe");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"work", installDir);
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"data", SharedDataFolder());
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"menu", L"1");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"task", L"0");
    ExpectUrlProtocol(installDir);
}

TEST(WriteRegistryTest, ASecondInstallOverwritesItsValuesAndLeavesOthers) {
    UseTestProduct();
    {
        CISRegister key;
        ASSERT_EQ(1, key.Create(HKEY_CURRENT_USER, kClientKey));
        key.SetString(L"version", L"1.0");
        key.SetString(L"lastUser", L"kept");
    }
    short counter = 96;
    ASSERT_EQ(1, WriteRegistry(NotifyRecorder().window(), L"C:\\work", &counter, MakeOptions(L"D:\\zephyn", 0, 12)));
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"version", L"2.2.0.0.0");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"lastUser", L"kept");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"menu", L"0");
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"task", L"12");
    ExpectUrlProtocol(L"D:\\zephyn");
}

TEST(WriteRegistryTest, AClientKeyThatCannotBeMadeIsReportedAndTheProtocolStillSucceeds) {
    UseTestProduct();
    DeleteRegTree(HKEY_CLASSES_ROOT, L"QXClient");
    // The current user's tree stands on a volatile key for this process: a lasting key cannot
    // be made below it.
    HKEY volatileRoot = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZephynVolatile", 0, nullptr,
                                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileRoot, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CURRENT_USER, volatileRoot));
    NotifyRecorder recorder;
    short counter = 96;
    int result = WriteRegistry(recorder.window(), L"C:\\work", &counter, MakeOptions(L"E:\\zephyn", 1, 1));
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(volatileRoot);

    EXPECT_EQ(1, result);
    EXPECT_EQ(97, counter);
    recorder.Drain();
    EXPECT_EQ(Joined({L"3:正在创建\"HKEY_CURRENT_USER\\Software\\zephyn\"键",
                      L"3:\"澄溪视联\"安装程序创建\"HKEY_CURRENT_USER\\Software\\zephyn\"键失败，请重新进行安装！"},
                     Joined(kProtocolTexts, {L"4:97"})),
              recorder.Lines());
    ExpectUrlProtocol(L"E:\\zephyn");
}

TEST(WriteRegistryTest, AValueThatCannotBeFormedStopsTheClientKeyWithItsText) {
    UseTestProduct();
    DeleteRegTree(HKEY_CURRENT_USER, kClientKey);
    // Room for the folder, not for the launcher path formed from it; the URL command has room.
    std::wstring installDir = L"C:\\" + std::wstring(250, L'p');
    NotifyRecorder recorder;
    short counter = 96;
    EXPECT_EQ(1, WriteRegistry(recorder.window(), L"C:\\work", &counter, MakeOptions(installDir, 1, 1)));
    recorder.Drain();
    std::vector<std::wstring> expected = {
        L"3:正在创建\"HKEY_CURRENT_USER\\Software\\zephyn\"键", L"3:正在写\"默认\"值", L"3:正在写\"version\"值",
        L"3:正在写\"path\"值", L"3:\"澄溪视联\"安装程序写\"path\"值失败，请重新进行安装！"};
    EXPECT_EQ(Joined(expected, Joined(kProtocolTexts, {L"4:97"})), recorder.Lines());
    EXPECT_EQ(97, counter);
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"version", L"2.2.0.0.0");
    EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kClientKey, L"path").found);
    EXPECT_FALSE(ReadRegValue(HKEY_CURRENT_USER, kClientKey, L"work").found);
    ExpectUrlProtocol(installDir);
}

TEST(WriteRegistryTest, MissingWindowOrWorkFolderPostsNothing) {
    short counter = 96;
    NotifyRecorder recorder;
    EXPECT_EQ(0, WriteRegistry(nullptr, L"C:\\work", &counter, MakeOptions(L"C:\\z", 1, 1)));
    EXPECT_EQ(0, WriteRegistry(recorder.window(), L"", &counter, MakeOptions(L"C:\\z", 1, 1)));
    EXPECT_EQ(0, WriteRegistry(recorder.window(), nullptr, &counter, MakeOptions(L"C:\\z", 1, 1)));
    recorder.Drain();
    EXPECT_TRUE(recorder.reports().empty());
    EXPECT_EQ(96, counter);
}

TEST(WriteUninstallEntryTest, WritesEveryValueWithItsTypeAndBytes) {
    UseTestProduct();
    DeleteRegTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    const std::wstring installDir = L"C:\\Program Files (x86)\\Corvane\\zephyn";
    NotifyRecorder recorder;
    short counter = 99;
    ASSERT_EQ(1, WriteUninstallEntry(recorder.window(), &counter, MakeOptions(installDir, 1, 1)));
    recorder.Drain();
    EXPECT_EQ((std::vector<std::wstring>{L"4:100"}), recorder.Lines());
    EXPECT_EQ(100, counter);

    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", L"澄溪视联2.2");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon", installDir + L"\\qxlauncher.exe");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", L"2.2.0.0.0");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", installDir);
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", installDir + L"\\UnInit00.exe");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher", L"澄溪科技");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMajor", L"2");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMinor", L"2");
    ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"HelpLink", L"https://www.corvane.example/help");
    RegValue size = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize");
    ASSERT_TRUE(size.found);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), size.type);
    EXPECT_EQ(DwordBytes(143783), size.bytes);  // 147,234,502 bytes >> 10
}

TEST(WriteUninstallEntryTest, SizesAndOptionalValues) {
    const wchar_t key[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ZephynSizeTest}";
    struct Case {
        long long size;
        int result;
        DWORD kibibytes;
    } cases[] = {
        {1023, 1, 0},
        {1024, 1, 1},
        {0, 0, 0},
        // Only the low 32 bits of the count take part.
        {(1LL << 32) + 4096, 1, 4},
        {0xFFFFFFFFLL, 1, 0x3FFFFF},
    };
    for (const Case& c : cases) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, key);
        EXPECT_EQ(c.result, WriteUninstallValues(L"{ZephynSizeTest}", L"n", L"i", L"v", L"l", L"u", c.size, nullptr,
                                                 nullptr, nullptr, nullptr))
            << c.size;
        RegValue size = ReadRegValue(HKEY_LOCAL_MACHINE, key, L"EstimatedSize");
        EXPECT_EQ(c.result == 1, size.found) << c.size;
        if (size.found) EXPECT_EQ(DwordBytes(c.kibibytes), size.bytes) << c.size;
    }
    for (const wchar_t* name : {L"Publisher", L"VersionMajor", L"VersionMinor", L"HelpLink"})
        EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, key, name).found) << name;
    EXPECT_EQ(0, WriteUninstallValues(L"{ZephynSizeTest}", L"n", nullptr, L"v", L"l", L"u", 5000, L"p", L"1", L"2", L"h"));
    DeleteRegTree(HKEY_LOCAL_MACHINE, key);
}

TEST(WriteUninstallValuesTest, RefusesAnEmptyGuidOrRequiredTextAndWritesNothing) {
    const wchar_t* const kList = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    // Each row empties one required text; the first two would name the list's own key or a
    // key below another entry.
    const wchar_t* rows[][6] = {
        {L"", L"n", L"i", L"v", L"l", L"u"},     {L"{A}\\{B}", L"n", L"i", L"v", L"l", L"u"},
        {L"{Z}", L"", L"i", L"v", L"l", L"u"},   {L"{Z}", L"n", L"", L"v", L"l", L"u"},
        {L"{Z}", L"n", L"i", L"", L"l", L"u"},   {L"{Z}", L"n", L"i", L"v", L"", L"u"},
        {L"{Z}", L"n", L"i", L"v", L"l", L""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(0, WriteUninstallValues(row[0], row[1], row[2], row[3], row[4], row[5], 5000, L"p", L"1", L"2",
                                          L"h"))
            << row[0] << "|" << row[1] << "|" << row[2] << "|" << row[3] << "|" << row[4] << "|" << row[5];
    }
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kList, L"DisplayName").found);
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kList, L"UninstallString").found);
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, (std::wstring(kList) + L"\\{Z}").c_str(), L"DisplayName").found);
}

TEST(WriteUninstallEntryTest, NoProductRecordFailsSilently) {
    SetCurrentProductInfo(nullptr);
    NotifyRecorder recorder;
    short counter = 99;
    EXPECT_EQ(0, WriteUninstallEntry(recorder.window(), &counter, MakeOptions(L"C:\\z", 1, 1)));
    recorder.Drain();
    EXPECT_TRUE(recorder.reports().empty());
    EXPECT_EQ(99, counter);
    UseTestProduct();
}
