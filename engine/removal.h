#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 2: removes an earlier installation of either generation. Always returns 1.
// The earlier generation's registered uninstaller is started with "/VERYSILENT" and left to
// itself; the current generation's "Uninstall.exe" is copied into the work folder and started
// from there, hidden, with the window's handle, and the driver then waits for it to report.
int RemovePreviousInstall(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);

// Starts the earlier generation's registered uninstaller after ending its client program.
// 1 when its "UninstallString" was read.
int RemoveEarlierGeneration();

// The event the driver waits on while the current generation's uninstaller runs. Created by
// RemovePreviousInstall only when that uninstaller could be started, signalled by the main
// window when the uninstaller reports back, taken (and then closed) by the driver. Null while
// no uninstaller is awaited. Both calls may come from any thread, in either order.
HANDLE TakeRemovalEvent();
void SignalRemovalEvent();
// Closes the window's handle of the event once nobody waits for it any more: an uninstaller
// that never reports back would otherwise leave it open for the rest of the process.
void DropRemovalSignal();

// The earlier generation's uninstall key under HKEY_LOCAL_MACHINE for a native processor
// architecture (PROCESSOR_ARCHITECTURE_*): the 32-bit view's path on 64-bit platforms.
const wchar_t* EarlierGenerationKey(WORD architecture);
// The earlier generation's client program beside its uninstaller, from the quoted uninstall
// command. 0 when the command has no "\" or no double quote: then no program is ended.
int EarlierClientProgram(const wchar_t* uninstallCommand, wchar_t (&program)[MAX_PATH]);
// " 0 <window handle in signed decimal>", the current generation's uninstaller's arguments.
void FormatUninstallerArguments(HWND window, wchar_t (&arguments)[51]);
