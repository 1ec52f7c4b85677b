#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 5: the client key and the "QXClient" URL protocol.
int WriteRegistry(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
// Install step 7: the entry in the platform's list of installed programs.
int WriteUninstallEntry(HWND window, short* counter, InstallOptions options);
