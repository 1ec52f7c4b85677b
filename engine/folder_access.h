#pragma once
// Access lists of folders: opening the shared data folder to every local user.
#include <windows.h>

// Opens folder to the local "users" group (full control, inherited). Refuses (0) a folder that
// is a reparse point: the access would land on whatever it points to.
int GrantUsersFullAccess(const wchar_t* folder);
// The access list current (may be null) with the users group's entries replaced by one granting
// full control to the folder and everything below it. *merged is released with LocalFree.
int MergeUsersFullAccess(PACL current, PACL* merged);
