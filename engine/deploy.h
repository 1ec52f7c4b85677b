#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 3: copies the client program folder ("<work folder>\app\zephyn") into the
// installation folder and the shared data ("<work folder>\app\appdata") into the shared data
// folder. 1 when both copies were complete.
int DeployFiles(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);

// The copy callback: tells the window (data) which item is copied where, and records the
// client program folder's items in InstalledItems. Always 1: every item is copied.
int OnCopyItem(int kind, const wchar_t* sourceFolder, const wchar_t* targetFolder, const wchar_t* name, void* data);

// Copies source to target (no trailing "\\" needed; missing parents of target are made),
// calling OnCopyItem with window as data. 0 when source or target is empty, the source does
// not exist, or the copy failed (see CopyFolderTree).
int CopyFolder(const wchar_t* source, const wchar_t* target, HWND window);
