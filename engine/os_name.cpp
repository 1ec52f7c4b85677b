#include "engine/os_name.h"

#include <windows.h>

#include "base/handles.h"
#include "base/text.h"

const wchar_t* OSNameForVersion(unsigned long major, unsigned long minor) {
    if (major == 5) {
        if (minor == 0) return L"2000";
        if (minor == 1) return L"xp";
        if (minor == 2) return L"Server 2003";
    } else if (major == 6) {
        if (minor == 0) return L"vista";
        if (minor == 1) return L"7";
        if (minor == 2) return L"8";
        if (minor == 3) return L"8.1";
    } else if (major == 10) {
        return L"10";
    }
    return L"Unknown";
}

int GetOSName(wchar_t* name) {
    if (!name) return 0;
    // The real numbers: GetVersionEx answers what the compatibility layer wants a program
    // without a manifest entry for the platform to see.
    Library ntdll(LoadLibraryW(L"ntdll.dll"));
    if (!ntdll) return 0;
    typedef void(WINAPI * VersionNumbers)(DWORD*, DWORD*, DWORD*);
    VersionNumbers query = reinterpret_cast<VersionNumbers>(GetProcAddress(ntdll.get(), "RtlGetNtVersionNumbers"));
    if (!query) return 1;
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    query(&major, &minor, &build);
    CopyText(name, 12, OSNameForVersion(major, minor));
    return 1;
}
