// File deployment and configuration files against the file system of a fresh prefix. The
// installed-items list is the process's one and is filled only by the first client copy, so
// the tests that depend on it come first in this program and in this file.
#include <gtest/gtest.h>

#include "base/handles.h"
#include "engine/config.h"
#include "engine/deploy.h"
#include "engine/filesystem/folder_access.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/hard_links.h"
#include "engine/installed_items.h"
#include "engine/notify.h"
#include "steps_support.h"
#include "tests/engine_spine/notify_recorder.h"

namespace {

const char kInfoTemplate[] =
    "[Path]\r\ndata=\r\nwork=\r\nlauncher=\r\n"
    "[Version]\r\ncore=\r\nmajor=\r\nminor=\r\n"
    "[Other]\r\nDepict=\r\npublish=\r\nhelplink=\r\n";
const char kSettingsTemplate[] = "[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n";
const wchar_t kCopyFailed[] = L"\"澄溪视联\"安装程序复制文件失败，请重新进行安装！";

// A work folder as the payload step leaves it: "app\zephyn" (the client program folder) and
// "app\appdata" (the shared data with the configuration templates).
std::wstring MakeWorkFolder(const std::wstring& name) {
    std::wstring work = FreshFolder(name);
    std::wstring client = work + L"\\app\\zephyn";
    std::wstring data = work + L"\\app\\appdata";
    CreateFolderChain((client + L"\\bin\\").c_str());
    CreateFolderChain((client + L"\\plugins\\bin\\").c_str());
    CreateFolderChain((data + L"\\configure\\").c_str());
    CreateFolderChain((data + L"\\skins\\").c_str());
    WriteBytes(client + L"\\qxlauncher.exe", "launcher");
    WriteBytes(client + L"\\Uninstall.exe", "uninstaller");
    WriteBytes(client + L"\\.config", "not shipped");
    WriteBytes(client + L"\\bin\\core.dll", "core");
    WriteBytes(client + L"\\plugins\\core.dll", "another core");
    WriteBytes(client + L"\\plugins\\bin\\video.dll", "video");
    WriteBytes(data + L"\\configure\\info.ini", kInfoTemplate);
    WriteBytes(data + L"\\configure\\configure.ini", kSettingsTemplate);
    WriteBytes(data + L"\\skins\\banner.png", "png");
    return work;
}

std::wstring InstallDir() { return SpecialFolder(0x2a /* CSIDL_PROGRAM_FILESX86 */) + L"\\Corvane\\zephyn"; }

// What was sent (WM_COPYDATA) and what was posted (WM_SETUP_NOTIFY) keep their own orders; a
// test window on the stepping thread gets the sent ones at once and the posted ones when it
// drains its queue, so only the order within each is compared.
std::vector<std::wstring> CopyTexts(const NotifyRecorder& recorder) {
    std::vector<std::wstring> texts;
    for (const Report& report : recorder.reports())
        if (report.code == 0) texts.push_back(report.text);
    return texts;
}

std::vector<std::wstring> PostedLines(const NotifyRecorder& recorder) {
    std::vector<std::wstring> lines;
    for (const std::wstring& line : recorder.Lines())
        if (line.compare(0, 2, L"0:") != 0) lines.push_back(line);
    return lines;
}

std::string InfoFile() { return ReadBytes(SharedDataFolder() + L"\\configure\\info.ini"); }
std::string SettingsFile() { return ReadBytes(SharedDataFolder() + L"\\configure\\configure.ini"); }
std::string ItemsFile() { return ReadBytes(SharedDataFolder() + L"\\configure\\itemConfigure.ini"); }

std::string ExpectedInfo(const std::wstring& installDir) { return ExpectedInfoFile(TestProduct(), installDir); }

}  // namespace

TEST(InstalledItemsFileTest, NothingRecordedWritesNoFile) {
    ASSERT_EQ(0u, InstalledItems().Count());
    EXPECT_EQ(1, WriteInstalledItems());
    EXPECT_TRUE(Exists(SharedDataFolder() + L"\\configure"));
    EXPECT_FALSE(Exists(SharedDataFolder() + L"\\configure\\itemConfigure.ini"));
}

TEST(DeployFilesTest, FirstInstallCopiesBothFoldersAndRecordsTheClientItems) {
    ASSERT_FALSE(RecordingDone()) << "this must be the process's first client copy";
    UseTestProduct();
    std::wstring work = MakeWorkFolder(L"first");
    std::wstring installDir = InstallDir();
    NotifyRecorder recorder;
    short counter = 90;
    ASSERT_EQ(1, DeployFiles(recorder.window(), work.c_str(), &counter, MakeOptions(installDir, 1, 0)));
    recorder.Drain();
    EXPECT_EQ(92, counter);
    EXPECT_EQ((std::vector<int>{91, 92}), recorder.ProgressValues());
    EXPECT_FALSE(recorder.HasCode(kNotifyStepFailed));

    // Everything in place, dot-names left behind.
    EXPECT_EQ((std::vector<std::wstring>{L"Uninstall.exe", L"bin", L"plugins", L"qxlauncher.exe"}),
              ListFolder(installDir));
    EXPECT_EQ("video", ReadBytes(installDir + L"\\plugins\\bin\\video.dll"));
    EXPECT_EQ("another core", ReadBytes(installDir + L"\\plugins\\core.dll"));
    EXPECT_EQ((std::vector<std::wstring>{L"configure", L"skins"}), ListFolder(SharedDataFolder()));
    EXPECT_EQ(kInfoTemplate, InfoFile());
    EXPECT_EQ("png", ReadBytes(SharedDataFolder() + L"\\skins\\banner.png"));

    // One text per item, sent before it is copied, naming the folder it goes to.
    std::vector<std::wstring> texts = CopyTexts(recorder);
    ASSERT_EQ(13u, texts.size());  // 8 items of the client, 5 of the shared data
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(),
                                     L"正在把\"video.dll\"文件复制到\"" + installDir + L"\\plugins\\bin\\\"文件夹"));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(),
                                     L"正在把\"configure\"文件复制到\"" + SharedDataFolder() + L"\\\"文件夹"));

    // Only the client's items, each name once, with the kind met first.
    const CInstalledItems& items = InstalledItems();
    std::vector<std::wstring> names;
    for (size_t i = 0; i < items.Count(); ++i) names.push_back(items.NameAt(i));
    EXPECT_EQ((std::vector<std::wstring>{L"Uninstall.exe", L"bin", L"core.dll", L"plugins", L"qxlauncher.exe",
                                         L"video.dll"}),
              names);
    EXPECT_EQ(0, items.Find(L"bin"));
    EXPECT_EQ(1, items.Find(L"core.dll"));
    EXPECT_TRUE(RecordingDone());
}

TEST(WriteConfigFilesTest, FillsTheTemplatesInTheirCodePageAndWritesTheItems) {
    ASSERT_EQ(936u, GetACP()) << "the prefix runs with the Chinese code page";
    EXPECT_EQ("\xB3\xCE\xCF\xAA\xCA\xD3\xC1\xAA\xBF\xCD\xBB\xA7\xB6\xCB", Narrow(TestProduct().displayName));
    UseTestProduct();
    NotifyRecorder recorder;
    short counter = 92;
    ASSERT_EQ(1, WriteConfigFiles(recorder.window(), &counter, MakeOptions(InstallDir(), 1, 0)));
    recorder.Drain();
    EXPECT_EQ(93, counter);
    EXPECT_EQ((std::vector<std::wstring>{L"4:93"}), recorder.Lines());

    EXPECT_EQ(ExpectedInfo(InstallDir()), InfoFile());
    EXPECT_EQ("[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n[SetupInitSelect]\r\nbMenu=1\r\nbTrask=0\r\n", SettingsFile());
    EXPECT_EQ("[ITEM]\r\nUninstall.exe=1\r\nbin=0\r\ncore.dll=1\r\nplugins=0\r\nqxlauncher.exe=1\r\nvideo.dll=1\r\n",
              ItemsFile());
}

TEST(WriteConfigFilesTest, OptionsAndFoldersAreWrittenAsGiven) {
    UseTestProduct();
    struct Case {
        int startMenu, taskbar;
        std::wstring installDir;
        const char* bMenu;
        const char* bTrask;
    } cases[] = {
        {0, 0, L"D:\\Apps\\zephyn", "0", "0"},
        {7, -1, L"D:\\Apps\\zephyn", "1", "1"},
        // A trailing "\" stays, and the launcher gets a doubled one.
        {0, 1, L"D:\\Apps\\zephyn\\", "0", "1"},
        // Outside the code page: stored as the code page renders it.
        {1, 0, L"D:\\Apps\\zephyn\u00e9\u0416", "1", "0"},
    };
    for (const Case& c : cases) {
        short counter = 92;
        NotifyRecorder recorder;
        ASSERT_EQ(1, WriteConfigFiles(recorder.window(), &counter, MakeOptions(c.installDir, c.startMenu, c.taskbar)));
        EXPECT_EQ(ExpectedInfo(c.installDir), InfoFile());
        EXPECT_EQ(std::string("[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n[SetupInitSelect]\r\nbMenu=") + c.bMenu +
                      "\r\nbTrask=" + c.bTrask + "\r\n",
                  SettingsFile());
    }
    EXPECT_NE(std::string::npos, InfoFile().find("launcher=" + Narrow(L"D:\\Apps\\zephyn\u00e9\u0416") + "\\qxlauncher.exe"));
    WriteConfigFiles(nullptr, nullptr, MakeOptions(L"D:\\Apps\\zephyn\\", 0, 0));
    EXPECT_NE(std::string::npos, InfoFile().find("launcher=D:\\Apps\\zephyn\\\\qxlauncher.exe\r\n"));
}

TEST(WriteConfigFilesTest, AnEarlierItemsFileKeepsItsNamesAndGetsTheNewOnes) {
    WriteBytes(SharedDataFolder() + L"\\configure\\itemConfigure.ini", "[ITEM]\r\nold.dll=1\r\nbin=1\r\n");
    ASSERT_EQ(1, WriteInstalledItems());
    EXPECT_EQ("[ITEM]\r\nold.dll=1\r\nbin=0\r\nUninstall.exe=1\r\ncore.dll=1\r\nplugins=0\r\nqxlauncher.exe=1\r\n"
              "video.dll=1\r\n",
              ItemsFile());
}

// The items go out in one section write; the file must read exactly as if each name had been
// written with its own profile write, whatever the earlier file held.
TEST(WriteConfigFilesTest, TheItemsSectionReadsAsIfWrittenNameByName) {
    const std::wstring file = SharedDataFolder() + L"\\configure\\itemConfigure.ini";
    const std::wstring reference = SharedDataFolder() + L"\\configure\\reference.ini";
    const char* earlier[] = {
        "",
        "[other]\r\nbin=5\r\n",
        "[ITEM]\r\nBIN=1\r\nold.dll=1\r\n[after]\r\nx=1\r\n",
        "[ITEM]\r\n bin = 1\r\nbin=1\r\n;note\r\nCore.DLL=0\r\n",
    };
    ASSERT_GT(InstalledItems().Count(), 0u);
    for (const char* before : earlier) {
        WriteBytes(file, before);
        WriteBytes(reference, before);
        ASSERT_EQ(1, WriteInstalledItems());
        const CInstalledItems& items = InstalledItems();
        for (size_t i = 0; i < items.Count(); ++i)
            WritePrivateProfileStringW(L"ITEM", items.NameAt(i), items.KindAt(i) ? L"1" : L"0", reference.c_str());
        EXPECT_EQ(ReadBytes(reference), ReadBytes(file)) << "earlier file: " << before;
    }
    DeleteFileW(reference.c_str());
}

// The configuration files are written through their checked handles with bytes the profile
// writes compute on a private copy: each of the three files must read exactly as if the step's
// rows had been written into it by name, one profile write each, whatever it held before.
TEST(WriteConfigFilesTest, EveryFileReadsAsIfItsRowsWereWrittenByName) {
    UseTestProduct();
    const ProductInfo& product = TestProduct();
    const std::wstring configure = SharedDataFolder() + L"\\configure";
    const std::wstring installDir = L"D:\\Apps\\zephyn";
    const std::wstring launcher = installDir + L"\\qxlauncher.exe";
    const std::wstring data = SharedDataFolder();
    struct Row {
        const wchar_t* file;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    };
    const Row rows[] = {
        {L"info.ini", L"Path", L"data", data.c_str()},
        {L"info.ini", L"Path", L"work", installDir.c_str()},
        {L"info.ini", L"Path", L"launcher", launcher.c_str()},
        {L"info.ini", L"Version", L"core", product.fullVersion},
        {L"info.ini", L"Version", L"major", product.majorVersion},
        {L"info.ini", L"Version", L"minor", product.minorVersion},
        {L"info.ini", L"Other", L"Depict", product.displayName},
        {L"info.ini", L"Other", L"publish", product.publisher},
        {L"info.ini", L"Other", L"helplink", product.publisherUrl},
        {L"info.ini", L"Other", L"Key", L"?key=0"},
        {L"configure.ini", L"SetupInitSelect", L"bMenu", L"1"},
        {L"configure.ini", L"SetupInitSelect", L"bTrask", L"0"},
    };
    const char* earlier[] = {
        "",
        kInfoTemplate,
        kSettingsTemplate,
        "[path]\r\n DATA = old \r\n;note\r\nextra=1\r\n[Other]\r\nkey=x\r\n[SetupInitSelect]\r\nbmenu=0\r\n",
        "no section line\r\n[Version]\r\ncore=1\r\n\r\n[Version]\r\nmajor=9",
    };
    ASSERT_GT(InstalledItems().Count(), 0u);
    for (const char* before : earlier) {
        for (const wchar_t* name : {L"info.ini", L"configure.ini", L"itemConfigure.ini"}) {
            WriteBytes(configure + L"\\" + name, before);
            WriteBytes(configure + L"\\reference-" + name, before);
        }
        short counter = 92;
        ASSERT_EQ(1, WriteConfigFiles(nullptr, &counter, MakeOptions(installDir, 1, 0))) << before;
        for (const Row& row : rows)
            WritePrivateProfileStringW(row.section, row.key, row.value, (configure + L"\\reference-" + row.file).c_str());
        const CInstalledItems& items = InstalledItems();
        for (size_t i = 0; i < items.Count(); ++i)
            WritePrivateProfileStringW(L"ITEM", items.NameAt(i), items.KindAt(i) ? L"1" : L"0",
                                       (configure + L"\\reference-itemConfigure.ini").c_str());
        for (const wchar_t* name : {L"info.ini", L"configure.ini", L"itemConfigure.ini"}) {
            EXPECT_EQ(ReadBytes(configure + L"\\reference-" + name), ReadBytes(configure + L"\\" + name))
                << Narrow(name) << ", earlier file: " << before;
            DeleteFileW((configure + L"\\reference-" + name).c_str());
        }
    }
    WriteBytes(configure + L"\\info.ini", kInfoTemplate);
    WriteBytes(configure + L"\\configure.ini", kSettingsTemplate);
}

// Names that are one profile key (equal but for case) must also come out as name-by-name
// writes leave them: one line, under the name written first, with the kind written last.
TEST(WriteConfigFilesTest, NamesEqualButForCaseMakeOneLineAsNameByNameWritesDo) {
    const std::wstring file = SharedDataFolder() + L"\\configure\\clash.ini";
    const std::wstring reference = SharedDataFolder() + L"\\configure\\clash-reference.ini";
    CInstalledItems items;
    const std::pair<const wchar_t*, int> names[] = {
        {L"Readme.txt", 1}, {L"README.TXT", 0}, {L"readme.TXT", 1}, {L"bin", 0}, {L"BIN", 1},
        {L"\u0416urnal", 0}, {L"\u0436URNAL", 1}, {L"solo.dll", 1},
    };
    for (const auto& name : names) ASSERT_EQ(1, items.Insert(name.first, name.second));
    DeleteFileW(file.c_str());
    DeleteFileW(reference.c_str());
    WriteItemsSection(items, file.c_str());
    for (size_t i = 0; i < items.Count(); ++i)
        WritePrivateProfileStringW(L"ITEM", items.NameAt(i), items.KindAt(i) ? L"1" : L"0", reference.c_str());
    std::string written = ReadBytes(file);
    EXPECT_EQ(ReadBytes(reference), written);
    EXPECT_EQ(written.find("BIN="), written.rfind("BIN=")) << "one line for bin and BIN: " << written;
    EXPECT_EQ(std::string::npos, written.find("bin=")) << written;
    DeleteFileW(file.c_str());
    DeleteFileW(reference.c_str());
}

// After a first install the local users may change anything in the shared data folder. A link
// on "configure" or a second name of a configuration file must not steer the elevated
// installer's writes outside it.
TEST(WriteConfigFilesTest, ALinkOnConfigureIsRefusedWithTheTextAndCodeFive) {
    UseTestProduct();
    std::wstring configure = SharedDataFolder() + L"\\configure";
    std::wstring saved = configure + L".saved";
    ASSERT_TRUE(MoveFileW(configure.c_str(), saved.c_str()));
    std::wstring outside = FreshFolder(L"outside-configure");
    WriteBytes(outside + L"\\info.ini", kInfoTemplate);
    ASSERT_TRUE(PlantFolderLink(configure, outside));

    NotifyRecorder recorder;
    short counter = 92;
    EXPECT_EQ(0, WriteConfigFiles(recorder.window(), &counter, MakeOptions(InstallDir(), 1, 1)));
    recorder.Drain();
    EXPECT_EQ(92, counter);
    EXPECT_EQ((std::vector<std::wstring>{L"3:\"澄溪视联\"安装程序写配置文件失败，请重新进行安装！", L"5"}), recorder.Lines());
    EXPECT_EQ(kInfoTemplate, ReadBytes(outside + L"\\info.ini"));
    EXPECT_EQ((std::vector<std::wstring>{L"info.ini"}), ListFolder(outside));

    RemoveLink(configure);
    ASSERT_TRUE(MoveFileW(saved.c_str(), configure.c_str()));
}

// A user may give "info.ini" a second name that is another file, one only administrators may
// read: the installer never reads through such a name (its bytes would land in a file every
// user reads) and never writes into it. The name is made a file of its own, the rows on top.
TEST(WriteConfigFilesTest, AConfigurationFileWithAnotherNameIsNeitherReadNorWritten) {
    UseTestProduct();
    std::wstring info = SharedDataFolder() + L"\\configure\\info.ini";
    std::wstring outside = FreshFolder(L"outside-info") + L"\\victim.ini";
    const std::string secret = std::string(kInfoTemplate) + "[Secret]\r\npassword=only-administrators\r\n";
    WriteBytes(outside, secret);
    DeleteFileW(info.c_str());
    ASSERT_TRUE(CreateHardLinkW(info.c_str(), outside.c_str(), nullptr));

    NotifyRecorder recorder;
    short counter = 92;
    ASSERT_EQ(1, WriteConfigFiles(recorder.window(), &counter, MakeOptions(InstallDir(), 1, 1)));
    EXPECT_EQ(secret, ReadBytes(outside));
    EXPECT_EQ(ExpectedInfo(InstallDir()), InfoFile());
    EXPECT_EQ(std::string::npos, InfoFile().find("only-administrators"));
    EXPECT_EQ(1u, CountFileNames(info.c_str()));
    EXPECT_EQ(1u, CountFileNames(outside.c_str()));
    // No private copy is left in the temporary folder, and no "....new" name beside the file.
    EXPECT_EQ((std::vector<std::wstring>{L"configure.ini", L"info.ini", L"itemConfigure.ini"}),
              ListFolder(SharedDataFolder() + L"\\configure"));
}

namespace {

// What a user's program tries between the step's check and its writes: rename the shared data
// folder or "configure" to put folders of its own in their place, and make "info.ini" a second
// name of another file.
struct ConfigSwap {
    std::wstring data, configure, info, victim;
    std::vector<DWORD> errors;
};

DWORD TryRename(const std::wstring& from) {
    std::wstring aside = from + L".theirs";
    if (!MoveFileExW(from.c_str(), aside.c_str(), 0)) return GetLastError();
    MoveFileExW(aside.c_str(), from.c_str(), 0);
    return ERROR_SUCCESS;
}

void SwapBetweenCheckAndUse(void* data) {
    ConfigSwap* swap = static_cast<ConfigSwap*>(data);
    swap->errors.push_back(TryRename(swap->data));
    swap->errors.push_back(TryRename(swap->configure));
    swap->errors.push_back(TryRename(swap->info));
    swap->errors.push_back(DeleteFileW(swap->info.c_str()) ? ERROR_SUCCESS : GetLastError());
}

struct RaceState {
    std::wstring configure, theirs, victim;
    volatile LONG stop = 0;
    LONG swaps = 0;
};

DWORD WINAPI SwapConfigureAgainAndAgain(void* data) {
    RaceState* race = static_cast<RaceState*>(data);
    while (!race->stop) {
        if (!MoveFileExW(race->configure.c_str(), race->theirs.c_str(), 0)) continue;
        std::wstring info = race->configure + L"\\info.ini";
        if (CreateDirectoryW(race->configure.c_str(), nullptr) &&
            CreateHardLinkW(info.c_str(), race->victim.c_str(), nullptr))
            InterlockedIncrement(&race->swaps);
        Sleep(0);
        // Put the real folder back, removing whatever the installer left in the other.
        for (const wchar_t* name : {L"\\info.ini", L"\\configure.ini", L"\\itemConfigure.ini"})
            DeleteFileW((race->configure + name).c_str());
        while (!RemoveDirectoryW(race->configure.c_str()) && !race->stop) Sleep(1);
        MoveFileExW(race->theirs.c_str(), race->configure.c_str(), 0);
    }
    return 0;
}

// The victim's bytes while the racing thread may be linking or unlinking a second name of it:
// its open of the file can refuse ours for a moment, which is not the file being gone.
std::string ReadVictim(const std::wstring& path) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file) {
            if (GetLastError() != ERROR_SHARING_VIOLATION) return "<missing>";
            Sleep(1);
            continue;
        }
        std::string bytes;
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
        return bytes;
    }
    return "<always in use>";
}

}  // namespace

TEST(WriteConfigFilesTest, NothingItCheckedCanBeSwappedBeforeItWrites) {
    UseTestProduct();
    ConfigSwap swap;
    swap.data = SharedDataFolder();
    swap.configure = swap.data + L"\\configure";
    swap.info = swap.configure + L"\\info.ini";
    SetConfigCheckedHook(&SwapBetweenCheckAndUse, &swap);
    NotifyRecorder recorder;
    short counter = 92;
    int written = WriteConfigFiles(recorder.window(), &counter, MakeOptions(InstallDir(), 1, 1));
    SetConfigCheckedHook(nullptr, nullptr);
    ASSERT_EQ(1, written);
    EXPECT_EQ((std::vector<DWORD>{ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION,
                                  ERROR_SHARING_VIOLATION}),
              swap.errors);
    EXPECT_EQ(ExpectedInfo(InstallDir()), InfoFile());
}

// A thread of the user's swaps "configure" for a folder of its own whose "info.ini" is a second
// name of another file, as fast as it can, while the step runs again and again. Whenever the
// swap lands, the step either holds the real folder or the user's one; it never writes into the
// other file, and each run either succeeds or fails (with its text where it met a link).
TEST(WriteConfigFilesTest, ARacingSwapOfConfigureNeverReachesAnotherFile) {
    UseTestProduct();
    RaceState race;
    race.configure = SharedDataFolder() + L"\\configure";
    race.theirs = race.configure + L".real";
    race.victim = FreshFolder(L"race-victim") + L"\\secret.ini";
    const std::string secret = "[Secret]\r\npassword=only-administrators\r\n";
    WriteBytes(race.victim, secret);
    HANDLE thread = CreateThread(nullptr, 0, &SwapConfigureAgainAndAgain, &race, 0, nullptr);
    ASSERT_TRUE(thread);
    int succeeded = 0;
    for (int run = 0; run < 60; ++run) {
        NotifyRecorder recorder;
        short counter = 92;
        int written = WriteConfigFiles(recorder.window(), &counter, MakeOptions(InstallDir(), 1, 1));
        recorder.Drain();
        succeeded += written;
        if (!written && !recorder.reports().empty())
            EXPECT_EQ((std::vector<std::wstring>{L"3:\"澄溪视联\"安装程序写配置文件失败，请重新进行安装！", L"5"}),
                      recorder.Lines());
        EXPECT_EQ(secret, ReadVictim(race.victim)) << "run " << run;
    }
    race.stop = 1;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (Exists(race.theirs)) {
        DeleteFolderWithContents(race.configure.c_str());
        ASSERT_TRUE(MoveFileExW(race.theirs.c_str(), race.configure.c_str(), 0));
    }
    EXPECT_GT(race.swaps, 0) << "the race never swapped";
    EXPECT_GT(succeeded, 0);
    EXPECT_EQ(secret, ReadBytes(race.victim));
    EXPECT_EQ(1u, CountFileNames(race.victim.c_str()));
    // Undisturbed, the step writes the real folder's files as ever.
    ASSERT_EQ(1, WriteConfigFiles(nullptr, nullptr, MakeOptions(InstallDir(), 1, 1)));
    EXPECT_EQ(ExpectedInfo(InstallDir()), InfoFile());
}

TEST(WriteConfigFilesTest, AFileThatCannotBeWrittenFailsTheStepSilently) {
    UseTestProduct();
    std::wstring settings = SharedDataFolder() + L"\\configure\\configure.ini";
    std::string before = SettingsFile();
    {
        FileHandle lock(CreateFileW(settings.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock.valid());
        NotifyRecorder recorder;
        short counter = 92;
        EXPECT_EQ(0, WriteConfigFiles(recorder.window(), &counter, MakeOptions(L"E:\\elsewhere", 1, 1)));
        recorder.Drain();
        EXPECT_EQ(92, counter);
        EXPECT_TRUE(recorder.reports().empty());
    }
    EXPECT_EQ(before, SettingsFile());
}

TEST(DeployFilesTest, MissingInputsReportNothing) {
    NotifyRecorder recorder;
    short counter = 90;
    std::wstring work = MakeWorkFolder(L"inputs");
    EXPECT_EQ(0, DeployFiles(nullptr, work.c_str(), &counter, MakeOptions(InstallDir(), 1, 1)));
    EXPECT_EQ(0, DeployFiles(recorder.window(), nullptr, &counter, MakeOptions(InstallDir(), 1, 1)));
    EXPECT_EQ(0, DeployFiles(recorder.window(), L"", &counter, MakeOptions(InstallDir(), 1, 1)));
    recorder.Drain();
    EXPECT_TRUE(recorder.reports().empty());
    EXPECT_EQ(90, counter);
}

TEST(DeployFilesTest, AMissingSourceFailsWithTheTextAndCodeFiveOnlyForTheData) {
    UseTestProduct();
    struct Case {
        const wchar_t* missing;
        std::vector<std::wstring> posted;
        short counter;
    } cases[] = {
        {L"zephyn", {}, 90},
        {L"appdata", {L"4:91", L"5"}, 91},
    };
    for (const Case& c : cases) {
        std::wstring work = MakeWorkFolder(L"missing");
        DeleteFolderWithContents((work + L"\\app\\" + c.missing).c_str());
        NotifyRecorder recorder;
        short counter = 90;
        EXPECT_EQ(0, DeployFiles(recorder.window(), work.c_str(), &counter, MakeOptions(InstallDir(), 1, 1)));
        recorder.Drain();
        EXPECT_EQ(c.posted, PostedLines(recorder)) << c.missing;
        EXPECT_EQ(kCopyFailed, CopyTexts(recorder).back()) << c.missing;
        EXPECT_EQ(c.counter, counter) << c.missing;
    }
}

TEST(DeployFilesTest, ALockedProgramFileFailsTheCopyInsteadOfPassingUnnoticed) {
    UseTestProduct();
    std::wstring work = MakeWorkFolder(L"locked");
    std::wstring launcher = InstallDir() + L"\\qxlauncher.exe";
    WriteBytes(launcher, "the running one");
    FileHandle lock(CreateFileW(launcher.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.valid());
    NotifyRecorder recorder;
    short counter = 90;
    EXPECT_EQ(0, DeployFiles(recorder.window(), work.c_str(), &counter, MakeOptions(InstallDir(), 1, 1)));
    recorder.Drain();
    EXPECT_EQ(L"0:" + std::wstring(kCopyFailed), recorder.Lines().back());
    EXPECT_FALSE(recorder.HasCode(kNotifyStepFailed));
    EXPECT_EQ(90, counter);
    lock.reset();
    EXPECT_EQ("the running one", ReadBytes(launcher));
}

// A standard user may create folders in the machine-wide data folder. If "zephyn" there, or
// a folder below it, leads somewhere else, the installer must neither copy into it nor open
// its target to all users.
TEST(DeployFilesTest, ALinkPlantedInTheSharedDataFolderFailsTheCopy) {
    UseTestProduct();
    std::wstring work = MakeWorkFolder(L"junction");
    std::wstring victim = FreshFolder(L"victim");
    WriteBytes(victim + L"\\system.dat", "precious");
    std::wstring shared = SharedDataFolder();
    std::wstring saved = shared + L".saved";
    ASSERT_TRUE(MoveFileW(shared.c_str(), saved.c_str()));

    for (const std::wstring& link : {shared, shared + L"\\configure"}) {
        if (link != shared) CreateFolderChain((shared + L"\\").c_str());
        ASSERT_TRUE(PlantFolderLink(link, victim));
        NotifyRecorder recorder;
        short counter = 90;
        EXPECT_EQ(0, DeployFiles(recorder.window(), work.c_str(), &counter, MakeOptions(InstallDir(), 1, 1)));
        recorder.Drain();
        EXPECT_EQ((std::vector<std::wstring>{L"4:91", L"5"}), PostedLines(recorder)) << link;
        EXPECT_EQ(kCopyFailed, CopyTexts(recorder).back()) << link;
        EXPECT_EQ((std::vector<std::wstring>{L"system.dat"}), ListFolder(victim)) << link;
        EXPECT_EQ(0, GrantUsersFullAccess(link.c_str()));
        RemoveLink(link);
    }
    DeleteFolderWithContents(shared.c_str());
    ASSERT_TRUE(MoveFileW(saved.c_str(), shared.c_str()));
}
