// Stand-ins for the install steps that are not built yet, so that the worker and the window
// can be built and run end to end meanwhile. Each moves to its own source file when built.
#include "engine/config.h"
#include "engine/deploy.h"
#include "engine/notify.h"
#include "engine/registry.h"
#include "engine/removal.h"
#include "engine/shortcuts.h"

int RemovePreviousInstall(HWND window, const wchar_t*, short* counter, InstallOptions) {
    RaiseProgress(window, counter);
    return 1;
}
HANDLE TakeRemovalEvent() { return nullptr; }
void SignalRemovalEvent() {}

int CreateShortcuts(HWND window, const wchar_t*, short* counter, InstallOptions) {
    RaiseProgress(window, counter);
    return 1;
}
void LaunchClient(const wchar_t*) {}
