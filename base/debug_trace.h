#pragma once
// Failures for a debugger's eyes. The installer writes no log file; where a platform call
// fails, it names the call, what it was about and the code it returned on the debugger
// output, so a failure seen under a debugger says what failed where. Without a debugger
// listening nothing is kept.
#include <windows.h>

// "ZephynSetup: <call> <subject>: error <code>". subject may be null.
void TraceFailedCall(const wchar_t* call, const wchar_t* subject, DWORD error);

// "ZephynSetup: <what> <subject>": a way the installer took that a debugger should know of.
void TraceNote(const wchar_t* what, const wchar_t* subject);
