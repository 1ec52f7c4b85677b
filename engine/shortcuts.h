#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 6: desktop, start-menu and quick-launch shortcuts. Always returns 1.
int CreateShortcuts(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
// Starts the installed client's launcher.
void LaunchClient(const wchar_t* installDir);
