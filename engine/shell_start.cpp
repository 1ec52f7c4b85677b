#include "engine/shell_start.h"

#include <windows.h>
#include <shellapi.h>

#include "base/debug_trace.h"

int StartQuietly(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, const wchar_t* folder,
                 int showCommand) {
    if (!file) return 0;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // No asynchronous hand-off: the worker thread may end before the shell has finished.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = folder;
    info.nShow = showCommand;
    if (ShellExecuteExW(&info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32) return 1;
    TraceFailedCall(L"ShellExecuteExW", file, GetLastError());
    return 0;
}
