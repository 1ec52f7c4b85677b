#include "base/system_dlls.h"

#include <delayimp.h>

#include "base/text.h"
#include "base/platform_facts.h"

namespace {

typedef BOOL(WINAPI* SetDefaultDllDirectoriesFn)(DWORD);

SetDefaultDllDirectoriesFn FindSetDefaultDllDirectories() {
    // kernel32 is mapped into every process; this looks it up, it does not load it.
    return FindOptionalCall<SetDefaultDllDirectoriesFn>(L"kernel32.dll", "SetDefaultDllDirectories");
}

// The exception the delay-load helper raises for a DLL it cannot load (error severity).
const DWORD kDelayLoadModuleNotFound = VcppException(0xC0000000u, ERROR_MOD_NOT_FOUND);

// DLLs the program imports lazily (GDI+; see the build) are resolved through this hook, so
// they come from the system folder even on a platform without SetDefaultDllDirectories.
FARPROC WINAPI SystemFolderDelayLoadHook(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    wchar_t name[MAX_PATH];
    HMODULE module = nullptr;
    if (MultiByteToWideChar(CP_ACP, 0, info->szDll, -1, name, MAX_PATH))
        module = LoadPlatformLibrary(name);
    if (!module) {
        // Given no module, the helper calls LoadLibraryA with the bare name itself, and without
        // SetDefaultDllDirectories that looks in the program's folder first, where a planted
        // copy would load. Fail the import here instead, as the helper fails one it cannot find.
        ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
        RaiseException(kDelayLoadModuleNotFound, 0, 1, &argument);
    }
    return reinterpret_cast<FARPROC>(module);
}

}  // namespace

// Declared by the delay-load helper (C linkage); the helper calls it before each DLL it loads.
PfnDliHook __pfnDliNotifyHook2 = SystemFolderDelayLoadHook;

void RestrictDllSearchToSystem() {
    SetDllDirectoryW(L"");
    if (SetDefaultDllDirectoriesFn setDefault = FindSetDefaultDllDirectories())
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (IsEmptyText(name)) return nullptr;
    // The search flag exists wherever SetDefaultDllDirectories does.
    if (FindSetDefaultDllDirectories()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    if (!AppendText(path, L"\\") || !AppendText(path, name)) return nullptr;
    // A full path, and its own imports looked for beside it first.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

int IsMappedToSideBySideStore(const wchar_t* name) {
    if (IsEmptyText(name)) return 0;
    ACTCTX_SECTION_KEYED_DATA found = {};
    found.cbSize = sizeof(found);
    return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name, &found) ? 1 : 0;
}

HMODULE LoadPlatformLibrary(const wchar_t* name) {
    // The loader resolves a mapped name in the store before it searches any folder, so the
    // name alone cannot reach a copy planted beside the program.
    if (IsMappedToSideBySideStore(name)) return LoadLibraryW(name);
    return LoadSystemLibrary(name);
}
