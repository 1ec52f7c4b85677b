#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 3: copies the client program folder and the shared data into place.
int DeployFiles(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
