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

// Whether the active activation context (the program's manifest) maps name to an assembly of
// the side-by-side store, where the loader takes it from before any folder is searched.
int IsMappedToSideBySideStore(const wchar_t* name);

// Loads name from where the platform keeps it: by name when the activation context maps it to
// the side-by-side store (GDI+ on Windows XP), else from the system folder. Never from the
// program's own folder.
HMODULE LoadPlatformLibrary(const wchar_t* name);
