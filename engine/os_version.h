#pragma once
// The platform's real version as a short name ("xp", "7", "10", ...). The pages choose their
// font size by it and the start-up checks decide on rights by it.
#include <windows.h>

// The longest name with its terminator.
const size_t kOsNameCapacity = 12;

// The name for a kernel version; the build number does not matter.
const wchar_t* OsNameFromVersion(DWORD major, DWORD minor);

// Asks ntdll's RtlGetNtVersionNumbers, which tells the truth even to a program without a
// compatibility manifest. 0 when the kernel library cannot be loaded or lacks the query.
int GetKernelVersion(DWORD* major, DWORD* minor);

// 1 when the version could be asked (name holds it; when the platform lacks the query, name is
// left as it was), 0 when the kernel library cannot be loaded. name holds capacity characters.
int GetOSName(wchar_t* name, size_t capacity);
template <size_t N>
int GetOSName(wchar_t (&name)[N]) {
    static_assert(N >= kOsNameCapacity, "room for the longest name");
    return GetOSName(name, N);
}
