// One run of the whole install worker, as the progress page starts it, with a message-only
// window in place of the main window, then a second run over the first (the upgrade path).
// Everything lands in the fresh prefix of this program: the packed client in Program Files and
// the machine-wide data folder, the registry, the shell links.
#include <shlobj.h>
#include <gtest/gtest.h>

#include <map>

#include "app/product_loader.h"
#include "engine/filesystem/folders.h"
#include "engine/notify.h"
#include "engine/removal.h"
#include "engine/setup_thread.h"
#include "tests/app/child_process.h"
#include "tests/engine_spine/notify_recorder.h"
#include "tests/steps/steps_support.h"

namespace {

const DWORD kGuardMs = 120000;  // a hang, not a speed check
const wchar_t kClientKey[] = L"Software\\zephyn";
const wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{5A1C0E93-7B24-4F6D-9C3E-2B8A61D04F57}";

// The packed folder, seen through Wine's drive for the host's root.
std::wstring PackedClient(const wchar_t* part) {
    std::string host = ZEPHYN_PACKED_CLIENT;
    std::wstring path = L"Z:";
    for (char c : host) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path + L"\\" + part;
}

struct Item {
    std::wstring relative;  // below the folder, "\"-separated
    bool folder;
};

// Everything below folder but names starting with ".", which the installer leaves alone.
void Walk(const std::wstring& folder, const std::wstring& relative, std::vector<Item>* items) {
    for (const std::wstring& name : ListFolder(relative.empty() ? folder : folder + L"\\" + relative)) {
        if (name[0] == L'.') continue;
        std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        bool isFolder = IsExistingFolder((folder + L"\\" + path).c_str());
        items->push_back({path, isFolder});
        if (isFolder) Walk(folder, path, items);
    }
}

std::vector<Item> WalkFolder(const std::wstring& folder) {
    std::vector<Item> items;
    Walk(folder, L"", &items);
    return items;
}

// Every file of source has its copy with the same bytes below target.
void ExpectCopied(const std::wstring& source, const std::wstring& target, const std::vector<std::wstring>& changed) {
    std::vector<Item> items = WalkFolder(source);
    ASSERT_FALSE(items.empty()) << source;
    for (const Item& item : items) {
        std::wstring copy = target + L"\\" + item.relative;
        if (item.folder) {
            EXPECT_TRUE(IsExistingFolder(copy.c_str())) << copy;
        } else if (std::find(changed.begin(), changed.end(), item.relative) == changed.end()) {
            EXPECT_EQ(ReadBytes(source + L"\\" + item.relative), ReadBytes(copy)) << copy;
        }
    }
    for (const std::wstring& name : ListFolder(source))
        if (name[0] == L'.') EXPECT_FALSE(Exists(target + L"\\" + name)) << name;
}

// "itemConfigure.ini" for the client folder: every bare name once, in ordinal order.
std::string ExpectedItemsFile(const std::wstring& client) {
    std::map<std::wstring, int> kinds;
    for (const Item& item : WalkFolder(client)) {
        std::wstring name = item.relative.substr(item.relative.find_last_of(L'\\') + 1);
        kinds.insert({name, item.folder ? 0 : 1});
    }
    std::string file = "[ITEM]\r\n";
    for (const auto& entry : kinds) file += Narrow(entry.first) + "=" + (entry.second ? "1" : "0") + "\r\n";
    return file;
}

std::vector<std::wstring> WorkFolders() {
    std::vector<std::wstring> guids;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder(temp);
    folder.pop_back();
    for (const std::wstring& name : ListFolder(folder))
        if (name.size() == 38 && name.front() == L'{' && name.back() == L'}') guids.push_back(name);
    return guids;
}

class WorkerInstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(1, LoadProductInfo(GetModuleHandleW(nullptr), &product_));
        SetCurrentProductInfo(&product_);
    }
    static void TearDownTestSuite() { SetCurrentProductInfo(nullptr); }

    // Runs the worker to its end, answering the uninstaller's report as the main window does.
    void RunWorker(NotifyRecorder* recorder) {
        StartRecord start = {&options_, recorder->window()};
        CSetupThread worker;
        ASSERT_EQ(1, worker.Start(&start));
        size_t answered = 0;
        bool ended = recorder->PumpUntil(
            [recorder, &answered] {
                const std::vector<Report>& reports = recorder->reports();
                for (; answered < reports.size(); ++answered) {
                    WPARAM code = reports[answered].code;
                    if (code == kNotifyUninstallDone || code == kNotifyUninstallDoneAlso) SignalRemovalEvent();
                }
                return recorder->HasCode(kNotifySuccess) || recorder->HasCode(kNotifyFailure);
            },
            kGuardMs);
        ASSERT_TRUE(ended) << "the worker did not end";
        worker.Wait(INFINITE);
    }

    void ExpectProgressAndSuccess(const NotifyRecorder& recorder) {
        std::vector<int> values = recorder.ProgressValues();
        ASSERT_GE(values.size(), 12u);
        std::vector<int> steps(values.end() - 11, values.end());
        EXPECT_EQ((std::vector<int>{90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100}), steps);
        std::vector<int> unpacking(values.begin(), values.end() - 11);
        EXPECT_EQ(89, unpacking.back());
        for (size_t i = 0; i < unpacking.size(); ++i) {
            EXPECT_GE(unpacking[i], 0);
            EXPECT_LE(unpacking[i], 89);
            if (i) EXPECT_GE(unpacking[i], unpacking[i - 1]);
        }
        EXPECT_EQ(kNotifySuccess, recorder.reports().back().code);
        EXPECT_FALSE(recorder.HasCode(kNotifyStepFailed));
        EXPECT_FALSE(recorder.HasCode(kNotifyFailure));
        EXPECT_TRUE(WorkFolders().empty());
    }

    void ExpectInstalled() {
        const std::wstring dir = options_.installDir;
        ExpectCopied(PackedClient(L"zephyn"), dir, {});
        ExpectCopied(PackedClient(L"appdata"), SharedDataFolder(), {L"configure\\info.ini", L"configure\\configure.ini"});

        std::wstring configure = SharedDataFolder() + L"\\configure\\";
        EXPECT_EQ(ExpectedInfoFile(product_, dir), ReadBytes(configure + L"info.ini"));
        EXPECT_EQ("[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n[SetupInitSelect]\r\nbMenu=1\r\nbTrask=1\r\n",
                  ReadBytes(configure + L"configure.ini"));
        EXPECT_EQ(ExpectedItemsFile(PackedClient(L"zephyn")), ReadBytes(configure + L"itemConfigure.ini"));

        ExpectString(HKEY_CURRENT_USER, kClientKey, nullptr, L"澄溪视联客户端");
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"version", product_.fullVersion);
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"path", dir + L"\\qxlauncher.exe");
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"work", dir);
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"data", SharedDataFolder());
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"menu", L"1");
        ExpectString(HKEY_CURRENT_USER, kClientKey, L"task", L"1");
        ExpectString(HKEY_CLASSES_ROOT, L"QXClient", nullptr, L"QXClient");
        ExpectString(HKEY_CLASSES_ROOT, L"QXClient", L"URL Protocol", L"");
        ExpectString(HKEY_CLASSES_ROOT, L"QXClient\\DefaultIcon", L"TEST", L"qxlauncher.exe");
        ExpectString(HKEY_CLASSES_ROOT, L"QXClient\\Shell\\open\\command", nullptr, dir + L"\\qxlauncher.exe %1");

        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", product_.versionedName);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon", dir + L"\\qxlauncher.exe");
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", product_.fullVersion);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", dir);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", dir + L"\\UnInit00.exe");
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher", product_.publisher);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMajor", product_.majorVersion);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMinor", product_.minorVersion);
        ExpectString(HKEY_LOCAL_MACHINE, kUninstallKey, L"HelpLink", product_.publisherUrl);
        RegValue size = ReadRegValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize");
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), size.type);
        EXPECT_EQ(DwordBytes(static_cast<DWORD>(product_.installSize) >> 10), size.bytes);

        ExpectLink(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + product_.productName + L".lnk",
                   dir + L"\\qxlauncher.exe", product_.displayName);
        std::wstring menu = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + product_.productName;
        EXPECT_EQ((std::vector<std::wstring>{L"卸装澄溪视联.lnk", L"启动澄溪视联.lnk", L"澄溪视联操作手册.lnk"}),
                  ListFolder(menu));
        ExpectLink(menu + L"\\启动澄溪视联.lnk", dir + L"\\qxlauncher.exe", L"启动澄溪视联客户端");
        ExpectLink(menu + L"\\卸装澄溪视联.lnk", dir + L"\\UnInit00.exe", L"卸装澄溪视联客户端");
        ExpectLink(menu + L"\\澄溪视联操作手册.lnk", dir + L"\\澄溪视联操作手册.doc", L"澄溪视联操作手册");
    }

    static ProductInfo product_;
    InstallOptions options_ = MakeOptions(SpecialFolder(CSIDL_PROGRAM_FILESX86) + L"\\Corvane\\zephyn", 1, 1);
};

ProductInfo WorkerInstallTest::product_;

}  // namespace

TEST_F(WorkerInstallTest, InstallsTheClientCompletely) {
    ASSERT_FALSE(Exists(options_.installDir));
    NotifyRecorder recorder;
    RunWorker(&recorder);
    ExpectProgressAndSuccess(recorder);
    // Nothing was installed before: no uninstaller was started.
    EXPECT_FALSE(recorder.HasCode(kNotifyUninstallDone));
    ExpectInstalled();
}

TEST_F(WorkerInstallTest, ASecondRunRemovesTheFirstThroughItsUninstallerAndInstallsAgain) {
    ASSERT_TRUE(Exists(std::wstring(options_.installDir) + L"\\Uninstall.exe")) << "runs after the first install";
    // Leftovers that the upgrade must deal with.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kClientKey, 0, KEY_ALL_ACCESS, &key));
    RegSetValueExW(key, L"version", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1.0"), 6);
    RegSetValueExW(key, L"lastUser", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"kept"), 8);
    RegCloseKey(key);
    std::wstring menu = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + product_.productName;
    WriteBytes(menu + L"\\old.lnk", "stray");

    NotifyRecorder recorder;
    RunWorker(&recorder);
    ExpectProgressAndSuccess(recorder);
    // The installed uninstaller reported back (code 1) after the removal step and before the
    // copy went on: the driver waited for it.
    std::vector<std::wstring> lines = recorder.Lines();
    auto reported = std::find(lines.begin(), lines.end(), L"1");
    auto removed = std::find(lines.begin(), lines.end(), L"4:90");
    auto copied = std::find(lines.begin(), lines.end(), L"4:91");
    ASSERT_NE(lines.end(), reported);
    EXPECT_LT(removed, reported);
    EXPECT_LT(reported, copied);
    ExpectInstalled();
    ExpectString(HKEY_CURRENT_USER, kClientKey, L"lastUser", L"kept");
}

// While an upgrade runs (the removal step copies the installed uninstaller into the work folder
// and starts it from there), another process of the user renames the work folder and its "app"
// folder as fast as it can to put its own tree in their place. No swap succeeds, the install's
// files are the package's, and the work folder is gone at the end.
TEST_F(WorkerInstallTest, ARacingProcessCannotSwapTheWorkFolderOrItsAppFolder) {
    ASSERT_TRUE(Exists(std::wstring(options_.installDir) + L"\\Uninstall.exe")) << "runs after the first install";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring tempFolder(temp);
    tempFolder.pop_back();
    std::wstring stop = ScratchFolder(L"racer") + L"\\stop";
    HANDLE racer = StartProgram(ProgramFolder() + L"\\work_folder_racer.exe", L"\"" + tempFolder + L"\" \"" + stop + L"\"");
    ASSERT_TRUE(racer);

    NotifyRecorder recorder;
    RunWorker(&recorder);
    WriteBytes(stop, "stop");
    DWORD swapped = 99;
    ASSERT_TRUE(WaitForExit(racer, &swapped));
    CloseHandle(racer);

    EXPECT_EQ(0u, swapped) << "swaps of the work folder or its app folder";
    ExpectProgressAndSuccess(recorder);
    ExpectInstalled();
}
