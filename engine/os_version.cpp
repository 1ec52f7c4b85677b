#include "engine/os_version.h"

#include "base/text.h"
#include "base/platform_facts.h"

namespace {

typedef void(WINAPI* RtlGetNtVersionNumbersFn)(DWORD* major, DWORD* minor, DWORD* build);

// 0: ntdll missing; 1: the query missing; 2: asked.
int AskKernel(DWORD* major, DWORD* minor) {
    // Every process has ntdll mapped from its start: nothing to load, nothing to search for.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return 0;
    auto query = FindOptionalCall<RtlGetNtVersionNumbersFn>(ntdll, "RtlGetNtVersionNumbers");
    if (!query) return 1;
    DWORD build = 0;
    query(major, minor, &build);
    return 2;
}

}  // namespace

const wchar_t* OsNameFromVersion(DWORD major, DWORD minor) {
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

int GetKernelVersion(DWORD* major, DWORD* minor) {
    DWORD ownMajor = 0, ownMinor = 0;
    if (AskKernel(&ownMajor, &ownMinor) != 2) return 0;
    if (major) *major = ownMajor;
    if (minor) *minor = ownMinor;
    return 1;
}

int GetOSName(wchar_t* name, size_t capacity) {
    DWORD major = 0, minor = 0;
    int asked = AskKernel(&major, &minor);
    if (asked == 0) return 0;
    if (asked == 2 && name) CopyText(name, capacity, OsNameFromVersion(major, minor));
    return 1;
}
