#include <windows.h>

#include "app/startup.h"
#include "base/system_dlls.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
    // Before anything can load a DLL by name: the installer may run elevated from a folder
    // others can write to.
    RestrictDllSearchToSystem();
    return RunSetupProcess(instance, commandLine, showCommand);
}
