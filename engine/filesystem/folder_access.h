#pragma once
// Access lists of folders: opening the shared data folder to every local user.
//
// The platform's by-name write of a folder's list (SetNamedSecurityInfoW) also hands a new
// inheritable entry to every existing child, including a second name a user gave there to
// another program's file (standard users may make such hard links on Windows XP to 8.1): that
// file's list would then give the users full control. So the folder's list is checked and
// written through one held handle, to the folder alone, and the inherited entry is then given
// only to the items below that are neither links nor files with other names, each through its
// own checked handle.
#include <windows.h>

class CHeldFolder;

// Opens folder to the local "users" group (full control, inherited). Refuses (0) a folder that
// is a link: the access would land on whatever it points to.
int GrantUsersFullAccess(const wchar_t* folder);
// The same for a folder held with READ_CONTROL | WRITE_DAC. 1 when the folder's own list was
// written; items below that cannot take the inherited entry are left as they are.
int GrantUsersFullAccessTo(const CHeldFolder& folder);

// The access list current (may be null) with the users group's entries replaced by one granting
// full control to the folder and everything below it. *merged is released with LocalFree.
int MergeUsersFullAccess(PACL current, PACL* merged);
// The list of an item below such a folder with the users group's full-control entries inherited
// from it, as the platform's propagation writes them: mapped file rights, and for a folder also
// the inherit-only generic entry that passes them on. Entries already inherited this way are
// replaced, not piled up. *merged is released with LocalFree.
int InheritUsersFullAccess(PACL current, bool container, PACL* merged);

// Whether an item below the folder may take the inherited entry: not a link, and a file with
// no other name (a second name may be another program's file).
bool ReceivesInheritedAccess(DWORD attributes, DWORD reparseTag, DWORD nameCount);
