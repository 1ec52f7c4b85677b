#pragma once
// The few native file calls the Win32 layer does not offer on every platform the installer
// runs on (Windows XP lacks the by-handle disposition and tag queries), looked up in ntdll,
// which every process has mapped from its start.
#include <windows.h>

#include "base/handles.h"

// Creates path as a new folder with the given security (may be null) and returns it held:
// opened for listing, shared for reading and writing but not for deleting, so that nobody can
// rename or replace it from the moment it exists. Fails when anything already bears the name.
// 0 on failure, with the platform's error code in GetLastError.
int CreateFolderHeld(const wchar_t* path, SECURITY_ATTRIBUTES* security, FileHandle* held);

// Marks the object behind handle (opened with DELETE access) for deletion when the handle is
// closed: the delete reaches exactly what the handle checked, whatever its name means by then.
int DeleteThroughHandle(HANDLE handle);

// Deletes the object at path (a folder, a file or a link itself) only if it is still the one
// identified by expected (volume and file index, from GetFileInformationByHandle): a handle with
// delete access is opened without following a link, checked, and deleted through. The caller
// closes its own handle to the object first: the platform lists no folder held for deleting.
int DeleteIfStillTheSame(const wchar_t* path, const BY_HANDLE_FILE_INFORMATION& expected);

// The reparse tag of the object behind handle; 0 when it has none or it cannot be read.
DWORD ReparseTagOfHandle(HANDLE handle);
