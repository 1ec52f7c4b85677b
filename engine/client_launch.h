#pragma once
// Starting the installed client when the installer is done. Under account control the
// installer runs on a "runas" restart with an administrator's full token; the client must not
// inherit it (a network program with administrator rights, files in the user's profile owned
// by the administrators, and, where a standard user typed an administrator's password, the
// client running as that administrator). So an elevated installer has the desktop's shell,
// which runs as the signed-in user, start the client.
#include "engine/token_elevation.h"

enum LaunchWay {
    kLaunchDirectly,              // this process has the desktop user's own rights: start it here
    kLaunchThroughDesktopShell,   // the desktop's shell took the request: nothing more to do
    kLaunchDirectlyWithoutShell,  // elevated, but no desktop shell answered: start it here all the same
};

// Whether this process runs above the rights of the user signed in at the desktop, so that a
// program it starts itself would get more than the user's own.
bool RunsAboveDesktopUser(ElevationKind elevation);
// desktopShellAnswered: whether the desktop's shell took the request; it is asked only when
// RunsAboveDesktopUser.
LaunchWay DecideLaunchWay(ElevationKind elevation, bool desktopShellAnswered);

// What starting the client needs from the platform; tests put their own in place.
class CClientStarter {
public:
    virtual ElevationKind Elevation() = 0;
    // As StartAsDesktopUser (engine/desktop_shell.h): 1 when a desktop shell answered.
    virtual int StartAsDesktopUser(const wchar_t* file, const wchar_t* folder, int showCommand) = 0;
    // Starts file from this process; the outcome is not looked at.
    virtual void StartDirectly(const wchar_t* file, const wchar_t* folder, int showCommand) = 0;

protected:
    ~CClientStarter() = default;
};

// The starter LaunchClient uses: the platform's unless another was put in place.
CClientStarter* CurrentClientStarter();
// null puts the platform's back.
void SetClientStarter(CClientStarter* starter);

// Starts "<installDir>\qxlauncher.exe", working in installDir, shown normally, with the
// desktop user's rights. Nothing is reported: a launcher that does not start changes nothing.
void LaunchClient(const wchar_t* installDir);
