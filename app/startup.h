#pragma once
// The process entry's sequence: the environment checks, the single-instance guard, and the run
// of the application object. Returns the process exit code.
#include <windows.h>

int RunSetupProcess(HINSTANCE instance, const wchar_t* commandLine, int showCommand);
