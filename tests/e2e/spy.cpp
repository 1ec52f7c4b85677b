// The walk's helper inside Wine.
//   e2e_spy watch TITLE   hooks the thread of the top-level window titled TITLE with the hooks
//                         of e2e_spy_hook.dll (beside this program), prints "hooked", and stays
//                         until that window's process has ended.
//   e2e_spy clipboard     prints the clipboard's text as UTF-8.
//   e2e_spy close TITLE   posts WM_CLOSE to that window, as another program asking it to close.
//   e2e_spy close-when-installing TITLE [HEIGHT]
//                         waits until that window shrinks to the installing height (HEIGHT
//                         pixels, 350 unless given: the layout at the screen's DPI), then posts
//                         WM_CLOSE at once, so the request lands while the worker runs.
//   e2e_spy release       lets a worker held on the progress page go on (ZEPHYN_SPY_HOLD_MS,
//                         see e2e_spy_hook.dll), or lets it pass when the hold comes later.
//   e2e_spy osname        prints the platform's name as the installer's GetOSName gives it.
//   e2e_spy parent PROGRAM
//                         prints the program name of the process that started the running
//                         process of that program name (empty when that one has ended).
#include <windows.h>
#include <tlhelp32.h>

#include <stdlib.h>
#include <wchar.h>

#include "engine/os_version.h"

namespace {

void PrintUtf8(const wchar_t* text) {
    char bytes[8192];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), nullptr, nullptr);
    if (size <= 1) return;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, static_cast<DWORD>(size - 1), &written, nullptr);
}

HWND FindByTitle(const wchar_t* title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = FindWindowW(nullptr, title);
        if (window) return window;
        Sleep(100);
    }
    return nullptr;
}

int Watch(const wchar_t* title) {
    HWND window = FindByTitle(title, 60);
    if (!window) { PrintUtf8(L"no window\n"); return 2; }
    DWORD processId = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);

    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 3;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) return 3;
    wcscpy(slash + 1, L"e2e_spy_hook.dll");
    HMODULE module = LoadLibraryW(path);
    if (!module) { PrintUtf8(L"no hook library\n"); return 3; }
    HOOKPROC getMessage = reinterpret_cast<HOOKPROC>(GetProcAddress(module, "SpyGetMessage@12"));
    if (!getMessage) getMessage = reinterpret_cast<HOOKPROC>(GetProcAddress(module, "SpyGetMessage"));
    HOOKPROC callWndProc = reinterpret_cast<HOOKPROC>(GetProcAddress(module, "SpyCallWndProc@12"));
    if (!callWndProc) callWndProc = reinterpret_cast<HOOKPROC>(GetProcAddress(module, "SpyCallWndProc"));
    if (!getMessage || !callWndProc) { PrintUtf8(L"no hook procedures\n"); return 3; }
    HHOOK first = SetWindowsHookExW(WH_GETMESSAGE, getMessage, module, threadId);
    HHOOK second = SetWindowsHookExW(WH_CALLWNDPROC, callWndProc, module, threadId);
    if (!first || !second) { PrintUtf8(L"hook refused\n"); return 4; }
    PrintUtf8(L"hooked\n");
    // Pump while waiting: some platforms deliver hook calls through the hooking thread.
    for (;;) {
        DWORD wait = process ? MsgWaitForMultipleObjects(1, &process, FALSE, 600000, QS_ALLINPUT)
                             : WAIT_TIMEOUT;
        if (wait != WAIT_OBJECT_0 + 1) break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(second);
    UnhookWindowsHookEx(first);
    if (process) CloseHandle(process);
    return 0;
}

int Clipboard() {
    if (!OpenClipboard(nullptr)) return 2;
    int result = 3;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t* text = static_cast<const wchar_t*>(GlobalLock(data));
        if (text) {
            PrintUtf8(text);
            GlobalUnlock(data);
            result = 0;
        }
    }
    CloseClipboard();
    return result;
}

int Close(const wchar_t* title) {
    HWND window = FindByTitle(title, 5);
    if (!window) return 2;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 3;
}

int CloseWhenInstalling(const wchar_t* title, int height) {
    // Seen in the screen's own pixels, as the DPI-aware installer sizes itself, not scaled
    // back to 96 DPI for a program that is not aware.
    SetProcessDPIAware();
    HWND window = FindByTitle(title, 60);
    if (!window) return 2;
    for (int i = 0; i < 120000 && IsWindow(window); ++i) {
        RECT rect;
        if (GetWindowRect(window, &rect) && rect.bottom - rect.top == height) {
            if (!PostMessageW(window, WM_CLOSE, 0, 0)) return 3;
            PrintUtf8(L"posted\n");
            return 0;
        }
        Sleep(1);
    }
    return 4;
}

int Release() {
    // The hook library makes the event wherever it is loaded (the installer, e2e_spy watch);
    // made here too, so that the call works on its own.
    HANDLE released = CreateEventW(nullptr, TRUE, FALSE, L"ZephynSpyRelease");
    if (!released) return 2;
    int result = SetEvent(released) ? 0 : 3;
    CloseHandle(released);
    return result;
}

int OsName() {
    wchar_t name[kOsNameCapacity] = L"";
    if (!GetOSName(name)) return 2;
    PrintUtf8(name);
    PrintUtf8(L"\n");
    return 0;
}

// The process list's program names are bare file names.
int Parent(const wchar_t* program) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 2;
    PROCESSENTRY32W entry = {sizeof entry};
    DWORD parent = 0;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, program) == 0) {
            parent = entry.th32ParentProcessID;
            found = true;
        }
    }
    for (BOOL more = found && Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == parent) {
            PrintUtf8(entry.szExeFile);
            break;
        }
    }
    CloseHandle(snapshot);
    if (!found) return 3;
    PrintUtf8(L"\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && wcscmp(argv[1], L"watch") == 0) return Watch(argv[2]);
    if (argc >= 2 && wcscmp(argv[1], L"clipboard") == 0) return Clipboard();
    if (argc >= 3 && wcscmp(argv[1], L"close") == 0) return Close(argv[2]);
    if (argc >= 3 && wcscmp(argv[1], L"close-when-installing") == 0)
        return CloseWhenInstalling(argv[2], argc >= 4 ? _wtoi(argv[3]) : 350);
    if (argc >= 2 && wcscmp(argv[1], L"release") == 0) return Release();
    if (argc >= 2 && wcscmp(argv[1], L"osname") == 0) return OsName();
    if (argc >= 3 && wcscmp(argv[1], L"parent") == 0) return Parent(argv[2]);
    PrintUtf8(L"usage: e2e_spy watch TITLE | clipboard | close TITLE | close-when-installing TITLE [HEIGHT] | release | osname"
              L" | parent PROGRAM\n");
    return 1;
}
