#pragma once
// Starting and watching other programs from a test.
#include <windows.h>

#include <string>

#include "tests/support/test_paths.h"

// Copies the sleeper program to target, making the folders on the way.
bool PlaceSleeper(const std::wstring& target);
// Starts a copy of the sleeper and returns once it runs (its handle), or null.
HANDLE StartSleeper(const std::wstring& program);

// Starts program with arguments, in workingFolder when one is given (else in this program's);
// null when it cannot be started.
HANDLE StartProgram(const std::wstring& program, const std::wstring& arguments,
                    const std::wstring& workingFolder = std::wstring());
// Waits for the process to end (a generous guard against a hang, not a speed check) and gives
// its exit code; false when it did not end.
bool WaitForExit(HANDLE process, DWORD* exitCode);
bool IsRunning(HANDLE process);
// The visible top-level window of the process, or with className its top-level window of that
// class whether shown or not, once there is one (a generous guard against a hang); null if the
// process ends first.
HWND WaitForWindow(HANDLE process, const wchar_t* className = nullptr);
