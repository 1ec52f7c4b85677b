#pragma once
// Files with more than one name. A user who may write a folder may also give a file there a
// second name elsewhere (a hard link); whoever writes into the file then writes through every
// name. The installer writes into folders the local users control (the shared data folder), so
// it first gives such a file a life of its own.
#include <windows.h>

// The number of names the file at path has (1 for an ordinary file). 0 when it cannot be
// opened; GetLastError tells why.
DWORD CountFileNames(const wchar_t* path);

// When the file at path has other names, replaces it by a fresh file with the same bytes, so
// that later writes reach this name only. 1 when the file now has one name or does not exist,
// 0 when it could not be separated (it is then left as it was, or gone).
int SeparateHardLinkedFile(const wchar_t* path);

// Removes the file at path when it has other names, so that a copy over it makes a new file
// instead of writing into the shared one. 1 when nothing shared is left at path.
int RemoveHardLinkedFile(const wchar_t* path);
