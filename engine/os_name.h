#pragma once
// The running platform's real version as a short name ("xp", "7", "10", ...). It lives here,
// below the application, because the install steps and the pages ask it too.

// Copies the name into name (at least 12 characters). 1 when the version could be asked; when
// the kernel's version query is missing the buffer is left as it was. 0 when the kernel
// library cannot be loaded.
int GetOSName(wchar_t* name);

// The name for a kernel version: "2000", "xp", "Server 2003", "vista", "7", "8", "8.1", "10"
// or "Unknown".
const wchar_t* OSNameForVersion(unsigned long major, unsigned long minor);
