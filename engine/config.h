#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 4: fills in the client's configuration files.
int WriteConfigFiles(HWND window, short* counter, InstallOptions options);
