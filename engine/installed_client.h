#pragma once
// Where an installed client lives: the settings key it is registered under and the programs
// in its folder that the installer names in links, registry values and profiles.
#include <windows.h>

// kClientFolderName ("zephyn"): the client's own folder name wherever it has one (appended to
// the chosen installation folder, in the package, in the machine-wide and per-user data
// folders); kClientLauncherName ("qxlauncher.exe"): the program that starts the client, in
// its folder; and the other names of the client's layout.
#include "engine/client_layout.h"

// Under HKEY_CURRENT_USER; its "work" value is the installed client's folder.
extern const wchar_t kClientSettingsKey[];

// The installed client's folder from kClientSettingsKey's "work" value. 0 when there is none.
int ReadInstalledClientFolder(wchar_t (&folder)[MAX_PATH]);

// "<installDir>\qxlauncher.exe" and "<installDir>\UnInit00.exe"; 0 when the path does not fit.
int FormatClientLauncher(const wchar_t* installDir, wchar_t (&path)[MAX_PATH]);
int FormatClientUninstaller(const wchar_t* installDir, wchar_t (&path)[MAX_PATH]);
