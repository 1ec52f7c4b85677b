#include "app/startup.h"

#include <memory>
#include <new>

#include "app/app_texts.h"
#include "app/environment.h"
#include "app/setup_app.h"

namespace {

// The guard's name: a second installer ends silently while the first holds it.
const wchar_t kSingleInstanceMutexName[] = L"Zephyn_Setup";

// Held, never closed, until the process ends; the platform releases it then.
bool ClaimSingleInstance() {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kSingleInstanceMutexName);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;  // a guard that cannot be made at all does not stop the installer
}

}  // namespace

int RunSetupProcess(HINSTANCE instance, const wchar_t* commandLine, int showCommand) {
    // Without the kernel's version the name stays empty and account control counts as off.
    wchar_t osName[MAX_PATH] = L"";
    GetOSName(osName);
    StartupDecision decision = DecideStartup(osName, IsUserAdmin(), IsUacEnabled());
    if (decision == kStartupRefuse) {
        MessageBoxW(nullptr, kXpStandardUserRefusal, kRefusalCaption, MB_OK);
        return 0;
    }
    if (decision == kStartupRelaunch && RelaunchElevated(commandLine)) return 0;
    if (!ClaimSingleInstance()) return 0;
    CloseClientProcesses();

    std::unique_ptr<CSetupApp> app(new (std::nothrow) CSetupApp());
    if (!app) return 0;
    g_pSetupApp = app.get();
    int exitCode = app->Run(instance, commandLine, showCommand);
    app.reset();
    g_pSetupApp = nullptr;
    return exitCode;
}
