#include <windows.h>

#include "app/startup.h"
#include "base/system_dlls.h"
#include "ui/dpi.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
    // Before anything can load a DLL by name: the installer may run elevated from a folder
    // others can write to.
    RestrictDllSearchToSystem();
    // Before the first window: the manifest declares it, this covers a platform that did not
    // take the manifest's word.
    DeclareDpiAwareness();
    return RunSetupProcess(instance, commandLine, showCommand);
}
