#include "engine/notify.h"

#include <new>
#include <wchar.h>

int SendStatusText(HWND window, const wchar_t* text) {
    if (!window || !text) return 0;
    COPYDATASTRUCT data = {};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text);
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return 1;
}

void PostStatusText(HWND window, const wchar_t* text) {
    if (!window || !text) return;
    size_t length = wcslen(text);
    wchar_t* copy = new (std::nothrow) wchar_t[length + 1];
    if (!copy) return;
    wmemcpy(copy, text, length + 1);
    if (!PostMessageW(window, WM_SETUP_NOTIFY, kNotifyStatusText, reinterpret_cast<LPARAM>(copy)))
        delete[] copy;
}

const wchar_t* PostedStatusText(LPARAM lParam) { return reinterpret_cast<const wchar_t*>(lParam); }

void ReleasePostedStatusText(LPARAM lParam) { delete[] reinterpret_cast<wchar_t*>(lParam); }

void PostProgress(HWND window, short value) {
    PostMessageW(window, WM_SETUP_NOTIFY, kNotifyProgress, static_cast<LPARAM>(value));
}

void RaiseProgress(HWND window, short* counter) {
    if (!counter) return;
    ++*counter;
    PostProgress(window, *counter);
}

void PostStepFailed(HWND window) { PostMessageW(window, WM_SETUP_NOTIFY, kNotifyStepFailed, 0); }
