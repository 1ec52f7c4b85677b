#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 4: opens the shared data folder to all local users and fills in the client's
// configuration files in its "configure" folder ("info.ini", "configure.ini"), then writes the
// installed-items list. 1 on success; a failure posts nothing, except the refusal to write
// where a link on the folders or files leads (a text and code 5).
int WriteConfigFiles(HWND window, short* counter, InstallOptions options);

// Writes InstalledItems into section "ITEM" of "configure\itemConfigure.ini" in the shared data
// folder, creating the folders as needed. 0 when the shared data folder cannot be resolved.
int WriteInstalledItems();

// For tests: hook runs once the step holds its folders and files, checked, before the first
// write (a deterministic moment between check and use). Null removes it.
void SetConfigCheckedHook(void (*hook)(void* data), void* data);

class CInstalledItems;
// Writes items into section "ITEM" of file: the file reads afterwards exactly as if each name
// had been written in order with its own profile write. Failed writes are ignored.
void WriteItemsSection(const CInstalledItems& items, const wchar_t* file);
