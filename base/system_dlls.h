#pragma once
// The installer runs with administrator rights from wherever the user saved it, often a
// downloads folder that other programs can write to. Windows looks for a DLL that is not one
// of its "known" DLLs in the program's own folder (and in the current folder) before the
// system folder, so a DLL planted there would run inside the elevated installer. These keep
// every DLL the installer loads to the system folder.
#include <windows.h>

// From now on, DLLs loaded without a full path are looked for in the system folder only: the
// program's folder and the current folder drop out of the search. Uses
// SetDefaultDllDirectories where the platform has it (looked up at run time) and
// SetDllDirectoryW(L"") always. Call it first thing in the process entry.
void RestrictDllSearchToSystem();

// Loads name (a bare file name) from the system folder and nowhere else.
HMODULE LoadSystemLibrary(const wchar_t* name);
