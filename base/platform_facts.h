#pragma once
// Facts about the platform the program runs on that several places ask: whether an optional
// function exists (functions newer than the oldest platform the installer supports are looked
// up at run time, so the program still loads there), and which platform a version name names.
#include <windows.h>

// The address of name in module, a DLL the process already has (looked up, never loaded: a DLL
// loaded by name could come from a planted copy); null when either is missing.
FARPROC FindOptionalProc(HMODULE module, const char* name);
FARPROC FindOptionalProc(const wchar_t* loadedModule, const char* name);

// The same, typed as the caller's function pointer type.
template <typename Function>
Function FindOptionalCall(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(FindOptionalProc(module, name)));
}
template <typename Function>
Function FindOptionalCall(const wchar_t* loadedModule, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(FindOptionalProc(loadedModule, name)));
}

// Whether a platform name (as the version check gives it: "xp", "7", "10", ...) names
// Windows XP, or Windows 10 and 11; false for a null or unknown name.
int IsWindowsXpName(const wchar_t* osName);
int IsWindows10Name(const wchar_t* osName);
