#include "engine/notify.h"

#include <memory>
#include <new>
#include <wchar.h>

#include "base/critical_section.h"
#include "base/ptr_list.h"

int SendStatusText(HWND window, const wchar_t* text) {
    if (!window || !text) return 0;
    COPYDATASTRUCT data = {};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text);
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return 1;
}

namespace {

// The texts PostStatusText has handed to a message and nobody has released yet. Code 3 carries
// a pointer, and any program that can post to the window can post code 3 with any value: the
// window reads and releases only what this process really posted. The worker adds, the window
// thread removes, hence the lock.
CriticalSection g_postedLock;
CPtrList<wchar_t> g_posted;  // the texts themselves are owned, each by its message

bool RememberPosted(wchar_t* text) {
    CriticalSectionLock lock(g_postedLock);
    return g_posted.InsertFront(text) != 0;
}

bool IsPosted(const wchar_t* text) {
    CriticalSectionLock lock(g_postedLock);
    return g_posted.Contains(text) != 0;
}

// Forgets text; true when it was a posted text (and now belongs to the caller).
bool ForgetPosted(const wchar_t* text) {
    CriticalSectionLock lock(g_postedLock);
    return g_posted.Remove(text) != 0;
}

}  // namespace

void PostStatusText(HWND window, const wchar_t* text) {
    if (!window || !text) return;
    size_t length = wcslen(text);
    std::unique_ptr<wchar_t[]> copy(new (std::nothrow) wchar_t[length + 1]);
    if (!copy) return;
    wmemcpy(copy.get(), text, length + 1);
    if (!RememberPosted(copy.get())) return;
    // Posted, the copy belongs to the message until the window releases it.
    if (PostMessageW(window, WM_SETUP_NOTIFY, kNotifyStatusText, reinterpret_cast<LPARAM>(copy.get())))
        copy.release();
    else
        ForgetPosted(copy.get());
}

const wchar_t* PostedStatusText(LPARAM lParam) {
    const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
    return text && IsPosted(text) ? text : nullptr;
}

void ReleasePostedStatusText(LPARAM lParam) {
    wchar_t* text = reinterpret_cast<wchar_t*>(lParam);
    if (text && ForgetPosted(text)) delete[] text;
}

void PostProgress(HWND window, short value) {
    PostMessageW(window, WM_SETUP_NOTIFY, kNotifyProgress, static_cast<LPARAM>(value));
}

void RaiseProgress(HWND window, short* counter) {
    if (!counter) return;
    ++*counter;
    PostProgress(window, *counter);
}

void RaiseProgressBy(HWND window, short* counter, short share) {
    for (short i = 0; i < share; ++i) RaiseProgress(window, counter);
}

void PostStepFailed(HWND window) { PostMessageW(window, WM_SETUP_NOTIFY, kNotifyStepFailed, 0); }
