// qxlauncher.exe of the sample client: records how it was started, then shows a small window.
// Each start appends one line to "qxlauncher.log" beside the program, UTF-8:
//   <command line> TAB <working folder> CR LF
#include <windows.h>

#include "base/handles.h"
#include "base/text.h"
#include "sample/sample_window.h"

namespace {

const UINT kLifetimeMs = 20000;

void AppendStartLine() {
    wchar_t logPath[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, logPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t* slash = wcsrchr(logPath, L'\\');
    if (!slash) return;
    slash[1] = L'\0';
    if (!AppendText(logPath, L"qxlauncher.log")) return;

    wchar_t folder[MAX_PATH];
    if (!GetCurrentDirectoryW(MAX_PATH, folder)) folder[0] = L'\0';
    wchar_t line[2 * MAX_PATH + 1100];
    FormatText(line, sizeof line / sizeof line[0], L"%ls\t%ls\r\n", GetCommandLineW(), folder);
    char utf8[3 * (sizeof line / sizeof line[0])];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, nullptr, nullptr);
    if (bytes <= 1) return;
    // An installation folder a standard user may not write to: then nothing is logged.
    FileHandle log(CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return;
    DWORD written;
    WriteFile(log.get(), utf8, bytes - 1, &written, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    AppendStartLine();
    return RunSampleWindow(instance, L"QxLauncherSampleWindow", L"澄溪视联客户端", true, kLifetimeMs);
}
