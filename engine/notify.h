#pragma once
// The worker-to-window protocol. Background threads never touch a window: they post
// WM_SETUP_NOTIFY or send a status text as WM_COPYDATA.
#include <windows.h>

#include "base/messages.h"

enum SetupNotifyCode {
    kNotifyUninstallDone = 1,       // posted by the removed version's uninstaller
    kNotifyUninstallDoneAlso = 2,   // the same; the uninstaller may post either
    kNotifyStatusText = 3,      // lParam: a posted status text, see PostStatusText
    kNotifyProgress = 4,        // lParam: the progress value, sign-extended from 16 bits
    kNotifyStepFailed = 5,
    kNotifyHideCloseButton = 6,  // the worker never posts it; the window hides its close button
    kNotifySuccess = 7,
    kNotifyFailure = 8,
};

// Sends text synchronously as WM_COPYDATA; the window has copied it when this returns.
// Returns 0 without sending when the window or the text is null, else 1.
int SendStatusText(HWND window, const wchar_t* text);

// Posts WM_SETUP_NOTIFY code 3 without waiting. The text travels as a heap copy that belongs
// to the message: the receiver reads it with PostedStatusText and must release it with
// ReleasePostedStatusText once it has taken what it needs, so the sender may reuse its own
// buffer at once. If the post fails the copy is released here. PostedStatusText gives null
// for a value this process did not post (or has released): code 3 can arrive from anyone.
void PostStatusText(HWND window, const wchar_t* text);
const wchar_t* PostedStatusText(LPARAM lParam);
void ReleasePostedStatusText(LPARAM lParam);

// Raises the counter by one and posts code 4 with the new value.
void RaiseProgress(HWND window, short* counter);
// Raises it by share (kProgressShares), one at a time, posting each value.
void RaiseProgressBy(HWND window, short* counter, short share);
// Posts code 4 with value.
void PostProgress(HWND window, short value);
// Posts code 5 (a step failed).
void PostStepFailed(HWND window);
