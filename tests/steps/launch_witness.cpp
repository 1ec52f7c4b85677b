// Stands in for the client's launcher where a test needs to know who started it and where:
// writes its working folder and its parent's process id and program name, one a line, to
// "witness.txt" in its working folder. It cannot be told where to write by the environment:
// a program the desktop's shell starts has the shell's environment, not the test's.
#include <windows.h>
#include <tlhelp32.h>
#include <wchar.h>

namespace {

// The parent's id and program name from the process list; false when this process is not in it.
bool FindParent(DWORD* parentId, wchar_t (&parentName)[MAX_PATH]) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry = {sizeof entry};
    *parentId = 0;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            *parentId = entry.th32ParentProcessID;
            found = true;
        }
    }
    parentName[0] = L'\0';
    if (found) {
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
            if (entry.th32ProcessID == *parentId) {
                wcsncpy(parentName, entry.szExeFile, MAX_PATH - 1);
                parentName[MAX_PATH - 1] = L'\0';
                break;
            }
        }
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t folder[MAX_PATH];
    if (!GetCurrentDirectoryW(MAX_PATH, folder)) return 1;
    DWORD parentId = 0;
    wchar_t parentName[MAX_PATH];
    FindParent(&parentId, parentName);
    wchar_t text[3 * MAX_PATH];
    int length = swprintf(text, sizeof text / sizeof text[0], L"%ls\n%lu\n%ls\n", folder,
                          static_cast<unsigned long>(parentId), parentName);
    char utf8[4 * 3 * MAX_PATH];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, nullptr, nullptr);
    // Written under another name and renamed, so a reader never sees half of it.
    HANDLE file = CreateFileW(L"witness.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, utf8, bytes, &written, nullptr);
    CloseHandle(file);
    return MoveFileW(L"witness.tmp", L"witness.txt") ? 0 : 1;
}
