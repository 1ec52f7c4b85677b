#include "engine/processes.h"

#include <windows.h>
#include <psapi.h>

#include <memory>
#include <new>
#include <utility>

#include "base/handles.h"
#include "base/system_dlls.h"
#include "base/text.h"
#include "base/platform_facts.h"

namespace {

// The process status functions, from psapi.dll in the system folder. Windows 7 moved them into
// kernel32 (as K32EnumProcesses and so on), which XP's kernel32 lacks, so importing either name
// would keep the installer from loading somewhere; psapi.dll has them under their old names on
// every version, and on XP it is not one of the DLLs the loader always takes from the system
// folder, so it is not imported at all but loaded from there while processes are looked at.
struct ProcessStatusApi {
    decltype(&EnumProcesses) enumProcesses = nullptr;
    decltype(&EnumProcessModules) enumProcessModules = nullptr;
    decltype(&GetModuleFileNameExW) moduleFileName = nullptr;
};

// 0 when psapi (loaded) lacks one of the functions.
int FindProcessStatusApi(HMODULE psapi, ProcessStatusApi* api) {
    api->enumProcesses = FindOptionalCall<decltype(api->enumProcesses)>(psapi, "EnumProcesses");
    api->enumProcessModules = FindOptionalCall<decltype(api->enumProcessModules)>(psapi, "EnumProcessModules");
    api->moduleFileName = FindOptionalCall<decltype(api->moduleFileName)>(psapi, "GetModuleFileNameExW");
    return api->enumProcesses && api->enumProcessModules && api->moduleFileName;
}

// The identifiers of all processes; count set. Grows the buffer until the list fits, so that
// no process is missed on a busy machine. Null when they cannot be listed.
std::unique_ptr<DWORD[]> ListProcesses(const ProcessStatusApi& api, DWORD* count) {
    for (DWORD capacity = 1024; capacity <= 1024 * 1024; capacity *= 4) {
        std::unique_ptr<DWORD[]> ids(new (std::nothrow) DWORD[capacity]);
        if (!ids) return nullptr;
        DWORD bytes = 0;
        if (!api.enumProcesses(ids.get(), capacity * sizeof(DWORD), &bytes)) return nullptr;
        if (bytes < capacity * sizeof(DWORD)) {
            *count = bytes / sizeof(DWORD);
            return ids;
        }
    }
    return nullptr;
}

// The index of the first of paths that process runs from; count when none.
int ProgramIndex(const ProcessStatusApi& api, HANDLE process, const wchar_t* const* paths, int count) {
    HMODULE program = nullptr;
    DWORD needed = 0;
    if (!api.enumProcessModules(process, &program, sizeof program, &needed)) return count;
    wchar_t programPath[MAX_PATH];
    if (!api.moduleFileName(process, program, programPath, MAX_PATH)) return count;
    for (int i = 0; i < count; ++i)
        if (!IsEmptyText(paths[i]) && lstrcmpiW(programPath, paths[i]) == 0) return i;
    return count;
}

// A process running one of the programs, held open until its program's turn to be ended.
struct FoundProcess {
    KernelHandle process;
    int program = 0;
};

bool AnyPath(const wchar_t* const* paths, int count) {
    if (!paths) return false;
    for (int i = 0; i < count; ++i)
        if (!IsEmptyText(paths[i])) return true;
    return false;
}

}  // namespace

int KillProcessesByPaths(const wchar_t* const* paths, int count) {
    if (!AnyPath(paths, count)) return 0;
    Library psapi(LoadSystemLibrary(L"psapi.dll"));
    ProcessStatusApi api;
    if (!psapi || !FindProcessStatusApi(psapi.get(), &api)) return 0;
    DWORD processCount = 0;
    std::unique_ptr<DWORD[]> ids = ListProcesses(api, &processCount);
    if (!ids) return 0;
    std::unique_ptr<FoundProcess[]> found(new (std::nothrow) FoundProcess[processCount]);
    if (!found) return 0;
    DWORD foundCount = 0;
    for (DWORD i = 0; i < processCount; ++i) {
        KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE, ids[i]));
        if (!process) continue;
        int program = ProgramIndex(api, process.get(), paths, count);
        if (program == count) continue;
        found[foundCount].process = std::move(process);
        found[foundCount].program = program;
        ++foundCount;
    }
    // Ended program by program, in the order the caller listed them.
    int terminated = 0;
    for (int program = 0; program < count; ++program)
        for (DWORD i = 0; i < foundCount; ++i)
            if (found[i].program == program && TerminateProcess(found[i].process.get(), 0)) terminated = 1;
    return terminated;
}

int KillProcessByPath(const wchar_t* path) { return KillProcessesByPaths(&path, 1); }
