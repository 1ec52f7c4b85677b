#pragma once
// What the process entry checks before any window exists: the user's rights, the platform's
// account control, and running programs of an installed client. The decisions are plain
// functions; the platform calls around them stay thin.
#include <windows.h>

#include "engine/os_version.h"
#include "engine/processes.h"

enum StartupDecision {
    kStartupGoOn,      // install with the rights this process has
    kStartupRefuse,    // "xp" without administrator rights: say so and end
    kStartupRelaunch,  // account control on and no administrator: restart through "runas"
};

// osName as GetOSName gives it; empty when the version is unknown.
StartupDecision DecideStartup(const wchar_t* osName, bool isAdmin, bool uacEnabled);

// Member of the built-in Administrators group (a filtered token under account control is not).
bool IsUserAdmin();
// Kernel major version above 5 and "EnableLUA" set to non-zero.
bool IsUacEnabled();
// Restarts the installer through "runas" with the same command line, for DecideStartup's
// kStartupRelaunch. Returns true when this process must now end with 0 (whether the user
// allowed the restart or not), false when its own path cannot be had and it goes on.
bool RelaunchElevated(const wchar_t* commandLine);

// The program files of an installed client, in the order they are terminated.
struct ClientPrograms {
    static const int kCapacity = 8;
    int count;
    wchar_t paths[kCapacity][MAX_PATH];
};
// workFolder: the installed client's folder (no trailing "\"), null when none is registered.
// updaterFolder: the updater's folder from the client's configuration (it ends with "\"), null
// when that file does not exist; "" when the key is missing. A path that does not fit is left out.
void ListClientPrograms(const wchar_t* workFolder, const wchar_t* updaterFolder, ClientPrograms* programs);

// Terminates every running program of an installed client. Always 1.
int CloseClientProcesses();
