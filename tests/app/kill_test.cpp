// Termination of running client programs by their program file, started for real from copies
// of a small program placed in the prefix.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <vector>

#include "app/environment.h"
#include "child_process.h"

namespace {

std::wstring Upper(std::wstring text) {
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Ends whatever a test left running.
struct Processes {
    std::vector<HANDLE> handles;
    ~Processes() {
        for (HANDLE process : handles) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    HANDLE Start(const std::wstring& program) {
        HANDLE process = StartSleeper(program);
        if (process) handles.push_back(process);
        return process;
    }
};

TEST(KillProcessByPath, EndsEveryProcessOfThatFileWhateverTheLetterCase) {
    std::wstring first = TempPath() + L"zephyn-kill\\one\\Client.exe";
    std::wstring other = TempPath() + L"zephyn-kill\\two\\Client.exe";
    ASSERT_TRUE(PlaceSleeper(first));
    ASSERT_TRUE(PlaceSleeper(other));
    Processes running;
    HANDLE a = running.Start(first), b = running.Start(first), survivor = running.Start(other);
    ASSERT_TRUE(a && b && survivor);

    EXPECT_EQ(1, KillProcessByPath(Upper(first).c_str()));
    DWORD code = 1;
    EXPECT_TRUE(WaitForExit(a, &code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(WaitForExit(b, &code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(IsRunning(survivor)) << "a program of the same name elsewhere is left alone";

    EXPECT_EQ(0, KillProcessByPath(first.c_str())) << "nothing left to end";
    EXPECT_EQ(0, KillProcessByPath(L""));
}

TEST(CloseClientProcesses, EndsTheInstalledClientsProgramsAndItsUpdater) {
    std::wstring client = TempPath() + L"zephyn-client";
    std::wstring updater = TempPath() + L"zephyn-updater\\";
    std::vector<std::wstring> clientPrograms = {client + L"\\qxlauncher.exe", client + L"\\zephyn.exe",
                                                client + L"\\tools\\qxr\\QXR.exe", updater + L"app\\update_all.exe"};
    std::wstring stranger = client + L"\\notes.exe";
    for (const std::wstring& program : clientPrograms) ASSERT_TRUE(PlaceSleeper(program));
    ASSERT_TRUE(PlaceSleeper(stranger));

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\zephyn", 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegSetValueExW(key, L"work", 0, REG_SZ, reinterpret_cast<const BYTE*>(client.c_str()),
                   static_cast<DWORD>(client.size() * sizeof(wchar_t)));
    RegCloseKey(key);
    wchar_t localAppData[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, localAppData, CSIDL_LOCAL_APPDATA, FALSE));
    std::wstring configFolder = std::wstring(localAppData) + L"\\zephyn";
    std::wstring config = configFolder + L"\\configure.ini";
    CreateDirectoryW(configFolder.c_str(), nullptr);
    ASSERT_TRUE(WritePrivateProfileStringW(L"path", L"update_all_path", updater.c_str(), config.c_str()));

    Processes running;
    std::vector<HANDLE> targets;
    for (const std::wstring& program : clientPrograms) {
        targets.push_back(running.Start(program));
        ASSERT_TRUE(targets.back()) << program;
    }
    HANDLE unrelated = running.Start(stranger);
    ASSERT_TRUE(unrelated);

    EXPECT_EQ(1, CloseClientProcesses());
    for (size_t i = 0; i < targets.size(); ++i) {
        DWORD code = 1;
        EXPECT_TRUE(WaitForExit(targets[i], &code)) << i;
    }
    EXPECT_TRUE(IsRunning(unrelated));

    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\zephyn");
    DeleteFileW(config.c_str());
}

}  // namespace
