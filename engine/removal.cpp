#include "engine/removal.h"

#include "base/handles.h"
#include "base/text.h"
#include "engine/installed_client.h"
#include "engine/notify.h"
#include "engine/progress_shares.h"
#include "engine/processes.h"
#include "engine/register.h"
#include "engine/shell_start.h"
#include "base/platform_facts.h"

namespace {

const wchar_t kEarlierKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{3F9B2D10-6C4E-4A85-B7D1-0E5C92A7F3B6}_is1";
const wchar_t kEarlierKey64[] =
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"{3F9B2D10-6C4E-4A85-B7D1-0E5C92A7F3B6}_is1";

// One event, two handles, each with exactly one owner once taken out of its slot: the driver
// waits on and closes the first, the main window signals and closes the second. Neither can
// close the handle the other is using, whatever the order of the two threads.
HANDLE volatile g_removalWait = nullptr;
HANDLE volatile g_removalSignal = nullptr;

HANDLE TakeSlot(HANDLE volatile* slot) {
    return static_cast<HANDLE>(InterlockedExchangePointer(const_cast<PVOID volatile*>(slot), nullptr));
}

void PutSlot(HANDLE volatile* slot, HANDLE handle) {
    HANDLE old = InterlockedExchangePointer(const_cast<PVOID volatile*>(slot), handle);
    if (old) CloseHandle(old);
}

void DropRemovalEvent() {
    KernelHandle wait(TakeSlot(&g_removalWait));
    KernelHandle signal(TakeSlot(&g_removalSignal));
}

bool PublishRemovalEvent() {
    KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!event) return false;
    HANDLE signal = nullptr;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, event.get(), self, &signal, 0, FALSE, DUPLICATE_SAME_ACCESS)) return false;
    PutSlot(&g_removalSignal, signal);
    PutSlot(&g_removalWait, event.detach());
    return true;
}

WORD NativeArchitecture() {
    SYSTEM_INFO info = {};
    typedef void(WINAPI * NativeInfo)(SYSTEM_INFO*);
    NativeInfo native = FindOptionalCall<NativeInfo>(L"kernel32.dll", "GetNativeSystemInfo");
    if (native) {
        native(&info);
    } else {
        GetSystemInfo(&info);
    }
    return info.wProcessorArchitecture;
}

// Copies the installed "Uninstall.exe" into the work folder and starts the copy there, so
// that it can remove the installed folder while it runs.
void StartCurrentUninstaller(HWND window, const wchar_t* workFolder, const wchar_t* installedFolder) {
    wchar_t source[MAX_PATH];
    wchar_t copy[MAX_PATH];
    if (!FormatText(source, MAX_PATH, L"%ls\\%ls", installedFolder, kClientUninstallerName) ||
        !FormatText(copy, MAX_PATH, L"%ls\\%ls", workFolder, kClientUninstallerName) || !CopyFileW(source, copy, FALSE))
        return;
    wchar_t arguments[51];
    FormatUninstallerArguments(window, arguments);
    // The event exists before the uninstaller can report; an uninstaller that did not start
    // will never report, so nobody may wait for it.
    if (!PublishRemovalEvent()) return;
    if (!StartQuietly(L"open", copy, arguments, workFolder, SW_HIDE)) DropRemovalEvent();
}

}  // namespace

HANDLE TakeRemovalEvent() { return TakeSlot(&g_removalWait); }

void DropRemovalSignal() { KernelHandle signal(TakeSlot(&g_removalSignal)); }

void SignalRemovalEvent() {
    KernelHandle signal(TakeSlot(&g_removalSignal));
    if (signal) SetEvent(signal.get());
}

const wchar_t* EarlierGenerationKey(WORD architecture) {
    bool is64 = architecture == PROCESSOR_ARCHITECTURE_AMD64 || architecture == PROCESSOR_ARCHITECTURE_IA64;
    return is64 ? kEarlierKey64 : kEarlierKey;
}

int EarlierClientProgram(const wchar_t* uninstallCommand, wchar_t (&program)[MAX_PATH]) {
    program[0] = L'\0';
    if (!uninstallCommand) return 0;
    const wchar_t* slash = wcsrchr(uninstallCommand, L'\\');
    if (!slash) return 0;
    wchar_t candidate[MAX_PATH];
    size_t folderLength = static_cast<size_t>(slash - uninstallCommand) + 1;
    if (folderLength >= MAX_PATH) return 0;
    wmemcpy(candidate, uninstallCommand, folderLength);
    candidate[folderLength] = L'\0';
    if (!AppendText(candidate, L"zephyn.exe")) return 0;
    const wchar_t* quote = wcschr(candidate, L'"');
    if (!quote) return 0;
    CopyText(program, quote + 1);
    return 1;
}

void FormatUninstallerArguments(HWND window, wchar_t (&arguments)[51]) {
    FormatText(arguments, 51, L" 0 %d", static_cast<int>(reinterpret_cast<INT_PTR>(window)));
}

int RemoveEarlierGeneration() {
    CISRegister key;
    // Full access on purpose: only an administrator may remove the earlier generation.
    if (!key.Open(HKEY_LOCAL_MACHINE, EarlierGenerationKey(NativeArchitecture()), KEY_ALL_ACCESS)) return 0;
    wchar_t command[MAX_PATH];
    if (!key.QueryString(L"UninstallString", command, MAX_PATH)) return 0;
    wchar_t program[MAX_PATH];
    if (EarlierClientProgram(command, program)) KillProcessByPath(program);
    StartQuietly(L"open", command, L"/VERYSILENT", nullptr, SW_SHOWNORMAL);
    return 1;
}

int RemovePreviousInstall(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    RemoveEarlierGeneration();
    wchar_t installed[MAX_PATH];
    if (window && !IsEmptyText(workFolder) && ReadInstalledClientFolder(installed))
        StartCurrentUninstaller(window, workFolder, installed);
    RaiseProgressBy(window, counter, kProgressShares.removal);
    return 1;
}
