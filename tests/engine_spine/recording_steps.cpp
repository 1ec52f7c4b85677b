#include "recording_steps.h"

#include "engine/notify.h"

StepScript g_script;
std::vector<StepCall> g_calls;

namespace {

// Records the call; returns 0 when the script makes this step fail, after its failure text.
int Record(const char* name, HWND window, const wchar_t* workFolder, short* counter,
           const InstallOptions& options, int raises) {
    if (g_script.beforeStep && workFolder) g_script.beforeStep(workFolder);
    // A null work folder is stored as an empty string, because a std::wstring cannot be built from
    // null. The options are held by value, so later changes in the caller do not show in the
    // record.
    g_calls.push_back({name, window, workFolder ? workFolder : L"", counter, options});
    // The call is pushed before this check, so a failing step still appears in g_calls and in
    // CalledStepNames.
    if (g_script.failAt == name) {
        // Widens the name byte by byte, which keeps each character only because the step names are
        // plain ASCII.
        std::wstring text(name, name + strlen(name));
        PostStatusText(window, (text + L" failed").c_str());
        return 0;
    }
    // The number of raises differs per step. The deploy step passes 2 and the others 1, so a full
    // run raises the counter six times.
    for (int i = 0; i < raises; ++i) RaiseProgress(window, counter);
    return 1;
}

// The payload step receives no options, so its record holds default InstallOptions. The worker
// test skips extractPayload when it checks installDir for this reason.
const InstallOptions kNoOptions = {};

int ExtractStep(HWND window, const wchar_t* workFolder) {
    // When the payload step is scripted to fail, nothing is written and the work folder stays as
    // the worker made it.
    if (g_script.failAt != "extractPayload") {
        std::wstring app = std::wstring(workFolder) + L"\\app\\";
        WriteFileOfSize(app + L"client.bin", g_script.payloadBytes);
        std::wstring locked = std::wstring(workFolder) + L"\\package.lock";
        WriteFileOfSize(locked, 1);
        // The read-only lock file makes the worker's final cleanup cope with read-only contents.
        SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
        CreateDirectoryW((app + L"zephyn").c_str(), nullptr);
        CreateDirectoryW((app + L"appdata").c_str(), nullptr);
        WriteFileOfSize(app + L"zephyn\\qxlauncher.exe", 1);
    }
    return Record("extractPayload", window, workFolder, nullptr, kNoOptions, 0);
}
int RemoveStep(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    return Record("removePreviousInstall", window, workFolder, counter, options, 1);
}
// Hands the event over only once. Clearing it makes a later call return null, and signalling
// removalTaken tells the test that the driver now holds the event.
HANDLE TakeEventStep() {
    HANDLE event = g_script.removalEvent;
    g_script.removalEvent = nullptr;
    if (g_script.removalTaken) SetEvent(g_script.removalTaken);
    return event;
}
int DeployStep(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    return Record("deployFiles", window, workFolder, counter, options, 2);
}
int ConfigStep(HWND window, short* counter, InstallOptions options) {
    return Record("writeConfigFiles", window, nullptr, counter, options, 1);
}
int RegistryStep(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    return Record("writeRegistry", window, workFolder, counter, options, 1);
}
int ShortcutsStep(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    return Record("createShortcuts", window, workFolder, counter, options, 1);
}
int UninstallEntryStep(HWND window, short* counter, InstallOptions options) {
    return Record("writeUninstallEntry", window, nullptr, counter, options, 1);
}

}  // namespace

// The brace order must follow the field order of InstallSteps, with the wait in milliseconds last.
InstallSteps RecordingSteps(DWORD removalWaitMs) {
    return {&ExtractStep,  &RemoveStep,    &TakeEventStep,      &DeployStep,   &ConfigStep,
            &RegistryStep, &ShortcutsStep, &UninstallEntryStep, removalWaitMs};
}

void ResetRecording() {
    g_script = StepScript();
    g_calls.clear();
}

std::vector<std::string> CalledStepNames() {
    std::vector<std::string> names;
    for (const StepCall& call : g_calls) names.push_back(call.name);
    return names;
}

// Writes in chunks of up to 64 KiB filled with 'z'. For example, 150000 bytes become writes of
// 65536, 65536 and 18928. The function returns silently if the file cannot be created, and stops
// early when a write fails or writes nothing.
void WriteFileOfSize(const std::wstring& path, unsigned long long size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::vector<char> chunk(64 * 1024, 'z');
    while (size > 0) {
        DWORD part = size < chunk.size() ? static_cast<DWORD>(size) : static_cast<DWORD>(chunk.size());
        DWORD written = 0;
        if (!WriteFile(file, chunk.data(), part, &written, nullptr) || written == 0) break;
        size -= written;
    }
    CloseHandle(file);
}

