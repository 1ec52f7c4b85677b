// The desktop's shell asked to start a program, against the shell of a real prefix: the
// program must be the shell's child, not this process's, and work in the folder given.
#include <gtest/gtest.h>

#include "engine/desktop_shell.h"
#include "engine/os_version.h"
#include "engine/token_elevation.h"
#include "steps_support.h"

namespace {

// The witness's report once it is there (a generous guard against a hang, not a speed check).
std::vector<std::string> WaitForWitness(const std::wstring& folder) {
    std::wstring report = folder + L"\\witness.txt";
    for (int i = 0; i < 600 && !Exists(report); ++i) Sleep(50);
    std::vector<std::string> lines;
    std::string text = ReadBytes(report);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string Utf8(const std::wstring& text) {
    char bytes[4 * MAX_PATH];
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return length > 0 ? std::string(bytes) : std::string();
}

}  // namespace

TEST(DesktopShellTest, TheShellStartsTheProgramInTheGivenFolder) {
    std::wstring folder = FreshFolder(L"desktop shell 澄溪");
    std::wstring program = folder + L"\\qxlauncher.exe";
    ASSERT_TRUE(CopyFileW((ProgramFolder() + L"steps_launch_witness.exe").c_str(), program.c_str(), FALSE));

    ASSERT_EQ(1, StartAsDesktopUser(program.c_str(), folder.c_str(), SW_SHOWNORMAL));
    std::vector<std::string> lines = WaitForWitness(folder);
    ASSERT_EQ(3u, lines.size()) << "the program did not report";
    EXPECT_EQ(Utf8(folder), lines[0]);
    EXPECT_NE(std::to_string(GetCurrentProcessId()), lines[1]);
    EXPECT_STRCASEEQ("explorer.exe", lines[2].c_str());
}

TEST(DesktopShellTest, ThisPlatformSaysHowTheTokenStands) {
    // Every platform with account control answers; only one before it cannot.
    DWORD major = 0;
    ASSERT_EQ(1, GetKernelVersion(&major, nullptr));
    EXPECT_EQ(major >= 6, QueryProcessElevation() != kElevationUnknown) << major;
}
