#include "engine/processes.h"

#include <windows.h>
#include <psapi.h>

#include <new>

#include "base/handles.h"
#include "base/text.h"

namespace {

// The identifiers of all processes into a buffer the caller releases; count set. Grows the
// buffer until the list fits, so that no process is missed on a busy machine.
DWORD* ListProcesses(DWORD* count) {
    for (DWORD capacity = 1024; capacity <= 1024 * 1024; capacity *= 4) {
        DWORD* ids = new (std::nothrow) DWORD[capacity];
        if (!ids) return nullptr;
        DWORD bytes = 0;
        if (!EnumProcesses(ids, capacity * sizeof(DWORD), &bytes)) {
            delete[] ids;
            return nullptr;
        }
        if (bytes < capacity * sizeof(DWORD)) {
            *count = bytes / sizeof(DWORD);
            return ids;
        }
        delete[] ids;
    }
    return nullptr;
}

bool RunsFrom(HANDLE process, const wchar_t* path) {
    HMODULE program = nullptr;
    DWORD needed = 0;
    if (!EnumProcessModules(process, &program, sizeof program, &needed)) return false;
    wchar_t programPath[MAX_PATH];
    if (!GetModuleFileNameExW(process, program, programPath, MAX_PATH)) return false;
    return lstrcmpiW(programPath, path) == 0;
}

}  // namespace

int KillProcessByPath(const wchar_t* path) {
    if (IsEmptyText(path)) return 0;
    DWORD count = 0;
    DWORD* ids = ListProcesses(&count);
    if (!ids) return 0;
    int terminated = 0;
    for (DWORD i = 0; i < count; ++i) {
        KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE, ids[i]));
        if (!process || !RunsFrom(process.get(), path)) continue;
        if (TerminateProcess(process.get(), 0)) terminated = 1;
    }
    delete[] ids;
    return terminated;
}
