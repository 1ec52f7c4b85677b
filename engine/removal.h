#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 2: removes an earlier installation of either generation. Always returns 1.
int RemovePreviousInstall(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);

// The event the driver waits on while the current generation's uninstaller runs. Created by
// RemovePreviousInstall, signalled by the main window when the uninstaller reports back,
// taken (and then closed) by the driver. Null while no uninstaller is awaited.
HANDLE TakeRemovalEvent();
void SignalRemovalEvent();
