#pragma once
// Install steps that record their calls and do what a script says, for driving the driver and
// the worker without touching the machine.
#include <windows.h>

#include <string>
#include <vector>

#include "engine/setup_thread.h"

struct StepCall {
    std::string name;
    HWND window;
    std::wstring workFolder;
    short* counter;
    InstallOptions options;
};

struct StepScript {
    std::string failAt;                    // the step that fails (posts a text, returns 0)
    unsigned long long payloadBytes = 0;   // what the payload step unpacks into "<work>\app"
    HANDLE removalEvent = nullptr;         // what takeRemovalEvent hands over (then the driver's)
    HANDLE removalTaken = nullptr;         // signalled when the driver takes the event
    // Called with the work folder before each step that gets one, and once more after the
    // payload step has unpacked.
    void (*beforeStep)(const std::wstring& workFolder) = nullptr;
};

extern StepScript g_script;
extern std::vector<StepCall> g_calls;

// The recording table; its steps raise the counter as the shipped steps do.
InstallSteps RecordingSteps(DWORD removalWaitMs = kRemovalWaitMs);
void ResetRecording();
std::vector<std::string> CalledStepNames();

// Writes a file of the given size.
void WriteFileOfSize(const std::wstring& path, unsigned long long size);
