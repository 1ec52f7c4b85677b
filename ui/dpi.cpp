/*
 * Declares how the process handles DPI and reads the DPI a window is shown at, calling user32
 * functions only when they can be found at run time. The overload that takes a DpiAwarenessCalls
 * record holds the order of attempts, so it can be driven with any set of calls; the overload
 * without arguments fills that record from user32 and GetLastError. WindowDpi asks the window
 * first and falls back to the screen's device context, passing either result through SaneDpi.
 */
#include "ui/dpi.h"

#include "base/gdi_scopes.h"
#include "base/platform_facts.h"
#include "ui/scale.h"

namespace {

// The awareness contexts are pseudo-handles; MinGW's headers for older targets lack them.
const HANDLE kContextPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
const HANDLE kContextPerMonitor = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-3));

typedef UINT(WINAPI* GetDpiForWindowFn)(HWND);

}  // namespace

DpiAwareness DeclareDpiAwareness(const DpiAwarenessCalls& calls) {
    struct Attempt {
        HANDLE context;
        DpiAwareness level;
    };
    // Wine 8 refuses version 2 with "invalid parameter" but takes the first per-monitor mode.
    const Attempt attempts[] = {{kContextPerMonitorV2, kDpiPerMonitorV2}, {kContextPerMonitor, kDpiPerMonitor}};
    if (calls.setContext) {
        for (const Attempt& attempt : attempts) {
            // A failed attempt moves on to the next context unless the error is access denied;
            // without a lastError call, every failure moves on.
            if (calls.setContext(attempt.context)) return attempt.level;
            if (calls.lastError && calls.lastError() == ERROR_ACCESS_DENIED) return kDpiDeclaredBefore;
        }
    }
    // Reached when SetProcessDpiAwarenessContext is absent, or when both contexts failed with
    // errors other than access denied.
    if (calls.setAware && calls.setAware()) return kDpiSystemAware;
    return kDpiUnaware;
}

DpiAwareness DeclareDpiAwareness() {
    DpiAwarenessCalls calls = {};
    calls.setContext = FindOptionalCall<BOOL(WINAPI*)(HANDLE)>(L"user32.dll", "SetProcessDpiAwarenessContext");
    calls.setAware = FindOptionalCall<BOOL(WINAPI*)()>(L"user32.dll", "SetProcessDPIAware");
    calls.lastError = &GetLastError;
    return DeclareDpiAwareness(calls);
}

int WindowDpi(HWND window) {
    // With GetDpiForWindow present but a null window, this falls through to the screen's DPI.
    if (GetDpiForWindowFn forWindow = FindOptionalCall<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow")) {
        if (window) return SaneDpi(static_cast<int>(forWindow(window)));
    }
    ScreenDc screen;
    // Without a screen device context, 0 goes to SaneDpi.
    return SaneDpi(screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0);
}
