#pragma once
// The platform's side of scaling: how the process declares that it scales itself, and which
// DPI a window is shown at.
#include <windows.h>

// How far the process declared itself DPI-aware.
enum DpiAwareness {
    kDpiUnaware = 0,
    kDpiSystemAware,         // Vista to 8.1: one DPI, the primary screen's, for the whole session
    kDpiPerMonitor,          // Windows 10 before 1703 (and Wine): WM_DPICHANGED, fonts only
    kDpiPerMonitorV2,        // Windows 10 1703 on
    kDpiDeclaredBefore,      // the manifest had already declared it; the platform refuses a change
};

// The calls that declare it, each null where the platform lacks it.
struct DpiAwarenessCalls {
    BOOL(WINAPI* setContext)(HANDLE context);  // SetProcessDpiAwarenessContext (10 1703)
    BOOL(WINAPI* setAware)();                  // SetProcessDPIAware (Vista)
    DWORD(WINAPI* lastError)();                // the error of the call that failed
};

// The manifest declares per-monitor awareness (version 2 where known); this is for where it is
// not read or not understood. Tries the strongest first and settles for the first that takes;
// stops at once when the platform says awareness was declared already (access denied). XP has
// none of the calls and needs none: it hands every program the real DPI.
DpiAwareness DeclareDpiAwareness(const DpiAwarenessCalls& calls);
// The same with the platform's own calls.
DpiAwareness DeclareDpiAwareness();

// The DPI window is shown at: its screen's where the platform knows screens apart (Windows 10
// 1607 on), the system's otherwise; 96 when nothing sensible can be had.
int WindowDpi(HWND window);
