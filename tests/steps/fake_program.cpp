// Stands in for the uninstallers the removal step starts. Copied under their names, it writes
// its path and command line as one line to the file named by ZEPHYN_STEPS_RECORD, then, with
// "0 <window>" as arguments (the current generation's uninstaller), posts the reply the
// installer waits for (WM_SETUP_NOTIFY code 1) to that window.
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

#include "engine/notify.h"

namespace {

void Record() {
    wchar_t recordPath[MAX_PATH];
    if (!GetEnvironmentVariableW(L"ZEPHYN_STEPS_RECORD", recordPath, MAX_PATH)) return;
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    HANDLE file = INVALID_HANDLE_VALUE;
    // Another copy may be writing at the same moment.
    for (int i = 0; i < 200 && file == INVALID_HANDLE_VALUE; ++i) {
        file = CreateFileW(recordPath, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE) return;
    wchar_t line[2 * MAX_PATH + 64];
    int length = swprintf(line, sizeof line / sizeof line[0], L"%ls|%ls\n", program, GetCommandLineW());
    char utf8[4 * (2 * MAX_PATH + 64)];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, line, length, utf8, sizeof utf8, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8, bytes, &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return 1;
    Record();
    if (count == 3 && wcscmp(arguments[1], L"0") == 0) {
        HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(_wtoi(arguments[2])));
        PostMessageW(window, WM_SETUP_NOTIFY, kNotifyUninstallDone, 0);
    }
    LocalFree(arguments);
    return 0;
}
