#pragma once
// File and folder utilities shared by the install steps, the worker and the input page.
// Paths are at most 259 characters; every operation returns 1 for success and 0 for failure
// unless said otherwise.
#include <windows.h>

// Creates every missing folder along path. Only prefixes ending at a "\" are created, so pass
// folder paths with a trailing "\". A drive prefix such as "C:" counts as existing.
int CreateFolderChain(const wchar_t* path);

// Clears the read-only attribute (attributes are path's, as read) where it would stop a delete
// or an overwrite; nothing for a path that does not exist.
void ClearReadOnly(const wchar_t* path, DWORD attributes);

// Mode 1: empties and recreates the folder (returns 1; 0 when a link in its place could not be
// removed). Other modes: creates it if missing (1 if created, 0 if it already existed).
int PrepareFolder(const wchar_t* path, int mode);

// The two deletes differ in what they leave and what they report. Both remove a junction or
// link met on the way (the folder itself included) without touching what it leads to.
// DeleteFolderTree: everything below folder (which ends with "\") except names starting with
// ".", then the folder itself; failures are ignored.
void DeleteFolderTree(const wchar_t* folder);
// DeleteFolderWithContents: the folder and everything in it, read-only items included; 1 when
// all of it went.
// Each folder is opened, checked and deleted through one handle (see held_names.h).
int DeleteFolderWithContents(const wchar_t* folder);
// Everything in folder (which ends with "\"), read-only items included, but not the folder.
int DeleteFolderContents(const wchar_t* folder);

// Total size in bytes of all files below folder.
int GetFolderSize(const wchar_t* folder, unsigned long long* size);

// Resolves a shell special folder (CSIDL number) into path (260 characters).
int GetSpecialFolderPath(int csidl, wchar_t* path);

// 1 when path names an existing folder (with or without a trailing "\").
int IsExistingFolder(const wchar_t* path);
// Copies folder into buffer with exactly one trailing "\"; 0 when it does not fit.
int CopyWithTrailingSlash(const wchar_t* folder, wchar_t (&buffer)[MAX_PATH]);

// "X:\..." form and the path exists.
int IsExistingAbsolutePath(const wchar_t* path);
// "X:\..." form and the drive root "X:\" exists.
int DriveOfPathExists(const wchar_t* path);

// 1 when path exists and is a junction, a symbolic link or another name surrogate: a name that
// may lead somewhere else than it says (links.h). A compressed or placeholder file is no link.
int IsReparsePoint(const wchar_t* path);

// The client's shared data folder, "zephyn" in the machine-wide application-data folder, into
// path (260 characters). 0 when the special folder cannot be resolved.
int GetSharedDataFolder(wchar_t* path);

// Called before each item CopyFolderTree copies; kind 0 = folder, 1 = file; the folders end
// with "\". A zero result skips the item.
typedef int (*CopyItemCallback)(int kind, const wchar_t* sourceFolder, const wchar_t* targetFolder,
                                const wchar_t* name, void* data);

// The recursive copy; source and target end with "\". Names starting with "." are left alone;
// an existing target file is replaced: its name is removed and the file created new and
// exclusively, so the copy never writes through a link or a second name of another file. Source
// and target folders are held while their items are copied. It stops at the first item that
// cannot be copied (returns 0): a target folder that cannot be made, a file that cannot be
// written (disk full, locked, a folder in its place, a name that reappeared before the copy
// created it), a path longer than 259 characters, or a target folder that is a link.
int CopyFolderTree(const wchar_t* source, const wchar_t* target, CopyItemCallback callback, void* data);
