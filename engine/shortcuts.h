#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 6: the desktop shortcut, the start-menu folder (startMenuOption) and the
// quick-launch shortcut pinned to the taskbar (taskbarOption, not on platform "10"). Always 1:
// a shortcut that cannot be made is not a reason to fail the installation.
int CreateShortcuts(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
// The same on the platform named osName (as GetOSName names it).
int CreateShortcutsOn(const wchar_t* osName, HWND window, const wchar_t* workFolder, short* counter,
                      InstallOptions options);

// Whether the quick-launch shortcut is made and pinned on platform osName.
bool ShouldPinToTaskbar(int taskbarOption, const wchar_t* osName);

// Saves "<folder>\<name>.lnk" pointing at target, working in target's folder, shown normally.
// 1 when the link file was saved.
int CreateShellLink(const wchar_t* target, const wchar_t* folder, const wchar_t* name, const wchar_t* description);
// A link on the desktop of all users.
int CreateDesktopShortcut(const wchar_t* target, const wchar_t* name, const wchar_t* description);
// Deletes the folder of that name in the programs menu of all users with everything in it,
// and creates it anew.
int ResetStartMenuFolder(const wchar_t* folderName);
// A link in the folder of that name in the programs menu of all users.
int CreateStartMenuShortcut(const wchar_t* target, const wchar_t* folderName, const wchar_t* name,
                            const wchar_t* description);
// A link in the current user's quick-launch folder, then the shell's "TaskbarPin" verb on it.
int PinToTaskbar(const wchar_t* target, const wchar_t* name, const wchar_t* description);
