#pragma once
// The one window every sample program shows (or hides): it lets a test find the program and
// end it with WM_CLOSE, and it ends the program by itself after a while so nothing started
// by a test lingers.
#include <windows.h>

// Runs a window of className until it is closed or lifetimeMs have passed. Returns the exit
// code for the program.
int RunSampleWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title, bool visible,
                    UINT lifetimeMs);
