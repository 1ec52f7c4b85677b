#include "base/platform_facts.h"

#include <wchar.h>

FARPROC FindOptionalProc(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    return GetProcAddress(module, name);
}

FARPROC FindOptionalProc(const wchar_t* loadedModule, const char* name) {
    if (!loadedModule) return nullptr;
    return FindOptionalProc(GetModuleHandleW(loadedModule), name);
}

int IsWindowsXpName(const wchar_t* osName) { return osName && wcscmp(osName, L"xp") == 0; }
int IsWindows10Name(const wchar_t* osName) { return osName && wcscmp(osName, L"10") == 0; }
