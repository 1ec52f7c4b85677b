#pragma once
// Files with more than one name. A user who may write a folder may also give a file there a
// second name elsewhere (a hard link); whoever reads or writes the file through one name reaches
// every name. The installer never reads such a file and never writes into it (held_names.h).
#include <windows.h>

// The number of names the file at path has (1 for an ordinary file). 0 when it cannot be
// opened; GetLastError tells why.
DWORD CountFileNames(const wchar_t* path);
