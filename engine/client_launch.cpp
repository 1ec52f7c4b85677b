/*
 * Starts the installed client's launcher. When the process runs with full elevation, it first asks
 * the desktop user's shell to start it; when that fails or elevation is lower, it opens the
 * launcher directly with this process's rights. Calls go through CurrentClientStarter, so a
 * starter given to SetClientStarter replaces the platform one.
 */
#include "engine/client_launch.h"

#include <windows.h>
#include <shellapi.h>

#include "base/debug_trace.h"
#include "base/text.h"
#include "engine/desktop_shell.h"
#include "engine/installed_client.h"

namespace {

class CPlatformClientStarter : public CClientStarter {
public:
    ElevationKind Elevation() override { return QueryProcessElevation(); }
    int StartAsDesktopUser(const wchar_t* file, const wchar_t* folder, int showCommand) override {
        return ::StartAsDesktopUser(file, folder, showCommand);
    }
    // The ShellExecuteW result is not checked, so a failed start goes unreported.
    void StartDirectly(const wchar_t* file, const wchar_t* folder, int showCommand) override {
        ShellExecuteW(nullptr, L"open", file, nullptr, folder, showCommand);
    }
};

CPlatformClientStarter g_platformStarter;
// Null selects g_platformStarter.
CClientStarter* g_clientStarter = nullptr;  // not owned: a test's stand-in

}  // namespace

// Only full elevation counts; any other kind starts directly.
bool RunsAboveDesktopUser(ElevationKind elevation) { return elevation == kElevationFull; }

// Not above the user gives kLaunchDirectly whatever the flag; above it, the flag chooses between
// the shell and the direct start without it.
LaunchWay DecideLaunchWay(ElevationKind elevation, bool desktopShellAnswered) {
    if (!RunsAboveDesktopUser(elevation)) return kLaunchDirectly;
    return desktopShellAnswered ? kLaunchThroughDesktopShell : kLaunchDirectlyWithoutShell;
}

CClientStarter* CurrentClientStarter() { return g_clientStarter ? g_clientStarter : &g_platformStarter; }

void SetClientStarter(CClientStarter* starter) { g_clientStarter = starter; }

// An empty folder or a launcher path that cannot be formatted starts nothing. The && means
// StartAsDesktopUser is called only when elevated.
void LaunchClient(const wchar_t* installDir) {
    wchar_t launcher[MAX_PATH];
    if (IsEmptyText(installDir) || !FormatClientLauncher(installDir, launcher)) return;
    CClientStarter* starter = CurrentClientStarter();
    ElevationKind elevation = starter->Elevation();
    bool shellAnswered =
        RunsAboveDesktopUser(elevation) && starter->StartAsDesktopUser(launcher, installDir, SW_SHOWNORMAL);
    // Only the shell case returns early; both direct cases fall through to StartDirectly.
    switch (DecideLaunchWay(elevation, shellAnswered)) {
        case kLaunchThroughDesktopShell:
            return;
        case kLaunchDirectlyWithoutShell:
            // Another shell, or none: the client gets this process's rights, as it did before.
            TraceNote(L"no desktop shell answered; starting with the installer's rights:", launcher);
            break;
        case kLaunchDirectly:
            break;
    }
    starter->StartDirectly(launcher, installDir, SW_SHOWNORMAL);
}
