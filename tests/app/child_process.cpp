#include "child_process.h"

#include "engine/filesystem/folders.h"

namespace {
const DWORD kGuardMs = 60000;
}

bool PlaceSleeper(const std::wstring& target) {
    std::wstring folder = target.substr(0, target.rfind(L'\\') + 1);
    CreateFolderChain(folder.c_str());
    return CopyFileW((ProgramFolder() + L"app_sleeper.exe").c_str(), target.c_str(), FALSE) != 0;
}

HANDLE StartProgram(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

HANDLE StartSleeper(const std::wstring& program) {
    static int serial = 0;
    std::wstring eventName = L"zephyn-sleeper-ready-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(++serial);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    HANDLE process = StartProgram(program, eventName);
    if (process) {
        HANDLE waits[2] = {ready, process};
        if (WaitForMultipleObjects(2, waits, FALSE, kGuardMs) != WAIT_OBJECT_0) {
            TerminateProcess(process, 1);
            CloseHandle(process);
            process = nullptr;
        }
    }
    CloseHandle(ready);
    return process;
}

bool WaitForExit(HANDLE process, DWORD* exitCode) {
    if (!process || WaitForSingleObject(process, kGuardMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process, exitCode) != 0;
}

bool IsRunning(HANDLE process) { return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;  // not owned; null: any visible window
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    if (search->className) {
        wchar_t name[64];
        if (!GetClassNameW(window, name, 64) || wcscmp(name, search->className) != 0) return TRUE;
    } else if (!IsWindowVisible(window)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

HWND WaitForWindow(HANDLE process, const wchar_t* className) {
    WindowSearch search = {GetProcessId(process), className, nullptr};
    for (int round = 0; round < 600 && !search.found && IsRunning(process); ++round) {
        EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(100);
    }
    return search.found;
}
