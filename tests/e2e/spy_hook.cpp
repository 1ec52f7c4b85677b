// Loaded into the installer by the hooks that e2e_spy.exe sets on its window thread. It writes
// every report the window receives from the install worker to a log the walk reads afterwards:
// the progress values and status texts can then be checked even though the progress page is
// gone (replaced by the finish page) before a screenshot could show its last state.
//
// With ZEPHYN_SPY_PAUSE_MS set, it also holds the window thread once, until the walk releases
// it (e2e_spy release) or at most for that long, as a slow machine would: at the fifth status text sent after the extraction (progress 89 or more; sent
// texts overtake posted reports, so the first few may arrive before the bar has moved), it
// paints the window as it stands, writes "paused" and waits, so that the walk can take its
// screenshot of the progress page. The worker waits for the window meanwhile, as it does for
// every sent status text.
//
// With ZEPHYN_SPY_HOLD_MS set instead, it holds the worker alone at that moment: the status text
// is answered only once the walk releases it (e2e_spy release) or that time has passed, and
// meanwhile this thread goes on handling its other messages, so a screen reader's calls into
// the window are answered while the progress page stays. It writes "holding" and "released".
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

#include "engine/notify.h"

namespace {

// This process's copy of the library: the window thread is the only caller.
bool g_armed = false;
// Made when the library is loaded, so that a release that comes before the hold is not lost.
HANDLE g_released = nullptr;
bool g_paused = false;
int g_textsSinceArmed = 0;

void AppendUtf8(const wchar_t* prefix, const wchar_t* text) {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZEPHYN_SPY_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    wchar_t line[1200];
    _snwprintf(line, 1199, L"%ls%ls\n", prefix, text ? text : L"");
    line[1199] = 0;
    char bytes[4000];
    int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, sizeof(bytes), nullptr, nullptr);
    if (size <= 1) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(size - 1), &written, nullptr);
    CloseHandle(file);
}

DWORD EnvironmentNumber(const wchar_t* name) {
    wchar_t value[16];
    DWORD n = GetEnvironmentVariableW(name, value, 16);
    return n > 0 && n < 16 ? static_cast<DWORD>(_wtoi(value)) : 0;
}

// Returns from the sent status text only when released, while this thread handles the rest of
// its messages; a quit request met meanwhile is put back for the real message loop.
void HoldWorker(DWORD milliseconds) {
    if (!g_released) return;
    AppendUtf8(L"holding", L"");
    DWORD start = GetTickCount();
    bool quit = false;
    while (!quit) {
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds) break;
        DWORD wait = MsgWaitForMultipleObjectsEx(1, &g_released, milliseconds - spent, QS_ALLINPUT,
                                                 MWMO_INPUTAVAILABLE);
        if (wait != WAIT_OBJECT_0 + 1) break;
        MSG message;
        while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    AppendUtf8(L"released", L"");
}

// Holds the window thread until the walk has its screenshot and releases it, or the time is up;
// what ended the hold, for the log. A wait that returns for anything else (a wake-up the
// platform gives the thread's queue) is waited again: a hold that ended early let the
// installation run on and the screenshot catch the finish page.
const wchar_t* PauseUntilReleased(DWORD milliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds) return L"time";
        if (!g_released) {
            MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - spent, 0, 0);
            continue;
        }
        DWORD wait = MsgWaitForMultipleObjectsEx(1, &g_released, milliseconds - spent, 0, 0);
        if (wait == WAIT_OBJECT_0) return L"released";
        if (wait == WAIT_TIMEOUT) return L"time";
        if (wait == WAIT_FAILED) Sleep(10);
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_released = CreateEventW(nullptr, TRUE, FALSE, L"ZephynSpyRelease");
    return TRUE;
}

extern "C" __declspec(dllexport) LRESULT CALLBACK SpyGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && lParam) {
        const MSG* message = reinterpret_cast<const MSG*>(lParam);
        if (message->message == WM_CLOSE) AppendUtf8(L"close", L"");
        if (message->message == WM_SETUP_NOTIFY) {
            wchar_t prefix[64];
            if (message->wParam == kNotifyStatusText) {
                AppendUtf8(L"notify 3 ", reinterpret_cast<const wchar_t*>(message->lParam));
            } else {
                if (message->wParam == kNotifyProgress && static_cast<short>(message->lParam & 0xFFFF) >= 89) g_armed = true;
                _snwprintf(prefix, 63, L"notify %u %d", static_cast<unsigned>(message->wParam),
                           static_cast<int>(static_cast<short>(message->lParam & 0xFFFF)));
                prefix[63] = 0;
                AppendUtf8(prefix, L"");
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK SpyCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_COPYDATA && call->lParam) {
            const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(call->lParam);
            if (data->lpData) AppendUtf8(L"copydata ", static_cast<const wchar_t*>(data->lpData));
            if (g_armed && !g_paused && ++g_textsSinceArmed >= 5) {
                g_paused = true;
                DWORD pause = EnvironmentNumber(L"ZEPHYN_SPY_PAUSE_MS");
                if (DWORD hold = EnvironmentNumber(L"ZEPHYN_SPY_HOLD_MS")) {
                    HoldWorker(hold);
                } else if (pause) {
                    UpdateWindow(call->hwnd);
                    // A message wait that wakes for nothing but the time: it handles no message
                    // (the window's state stays as painted), and Wine hands what was painted
                    // to the screen before it waits, which a plain Sleep would not.
                    MsgWaitForMultipleObjectsEx(0, nullptr, 0, 0, 0);
                    AppendUtf8(L"paused", L"");
                    AppendUtf8(L"resumed ", PauseUntilReleased(pause));
                }
            }
        } else if (call->message == WM_CLOSE) {
            AppendUtf8(L"close", L"");
        } else if (call->message == WM_DESTROY) {
            AppendUtf8(L"destroy", L"");
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
