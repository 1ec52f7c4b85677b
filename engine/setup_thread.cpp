#include "engine/setup_thread.h"

#include <objbase.h>

#include <new>

#include "base/handles.h"
#include "base/text.h"
#include "engine/config.h"
#include "engine/deploy.h"
#include "engine/filesystem/folders.h"
#include "engine/monitor.h"
#include "engine/notify.h"
#include "engine/payload.h"
#include "engine/product.h"
#include "engine/registry.h"
#include "engine/removal.h"
#include "engine/filesystem/secure_folder.h"
#include "engine/installed_client.h"
#include "engine/progress_shares.h"
#include "engine/shortcuts.h"

namespace {

const InstallSteps kShippedSteps = {
    &ExtractPayload, &RemovePreviousInstall, &TakeRemovalEvent, &DeployFiles, &WriteConfigFiles,
    &WriteRegistry,  &CreateShortcuts,       &WriteUninstallEntry, kRemovalWaitMs,
    &UnpackedByteCount, &DropRemovalSignal,
};


bool Stopped(HANDLE stopEvent) { return stopEvent && WaitForSingleObject(stopEvent, 0) == WAIT_OBJECT_0; }

unsigned long long ExpectedUnpackedSize() {
    const ProductInfo* product = CurrentProductInfo();
    if (!product || product->installSize <= 0) return 0;
    return static_cast<unsigned long long>(product->installSize);
}

// The folders below the work folder that the later steps reopen by name, held from their
// creation: "app", then the client program folder and the shared data once the payload step has
// made them. A folder the payload did not bring is missing for the copy step too, which says so.
void HoldUnpackedFolders(const wchar_t* workFolder, CWorkFolder* held) {
    wchar_t client[MAX_PATH];
    wchar_t data[MAX_PATH];
    if (FormatText(client, MAX_PATH, L"%ls\\app\\%ls", workFolder, kClientFolderName)) held->HoldBelow(client);
    if (FormatText(data, MAX_PATH, L"%ls\\app\\appdata", workFolder)) held->HoldBelow(data);
}

// Runs the payload step while the monitor turns the unpacked bytes into 0 to 89.
int UnpackWithMonitor(const InstallSteps& steps, HWND window, const wchar_t* workFolder, short* counter,
                      CWorkFolder* held) {
    MonitorRecord record = {};
    if (!FormatText(record.folder, MAX_PATH, L"%ls\\app", workFolder)) return 0;
    PrepareFolder(record.folder, 1);
    held->HoldBelow(record.folder);
    record.expectedSize = ExpectedUnpackedSize();
    record.counter = counter;
    record.window = window;
    record.probe = steps.unpackedSize;
    CMonitThread monitor;
    monitor.Start(&record);  // a monitor that refuses its record simply does not run

    int unpacked = steps.extractPayload(window, workFolder);
    // The folder is complete (or never will be): stop measuring rather than wait for sizes
    // that may never match.
    if (unpacked)
        monitor.Finish();
    else
        monitor.Abandon();
    monitor.Wait(INFINITE);
    if (unpacked) HoldUnpackedFolders(workFolder, held);
    return unpacked;
}

// Waits for the removed version's uninstaller, if one was started, and releases its event.
void AwaitUninstaller(const InstallSteps& steps, HANDLE stopEvent) {
    if (!steps.takeRemovalEvent) return;
    KernelHandle removal(steps.takeRemovalEvent());
    if (!removal) return;
    HANDLE waits[2] = {removal.get(), stopEvent};
    WaitForMultipleObjects(stopEvent ? 2 : 1, waits, FALSE, steps.removalWaitMs);
    if (steps.dropRemovalSignal) steps.dropRemovalSignal();
}

}  // namespace

const InstallSteps& DefaultInstallSteps() { return kShippedSteps; }

int MakeWorkFolder(wchar_t* path) {
    if (!path) return 0;
    path[0] = L'\0';
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return 0;
    wchar_t name[MAX_PATH];
    if (!StringFromGUID2(guid, name, MAX_PATH)) return 0;
    wchar_t temp[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return 0;
    if (!FormatText(path, MAX_PATH, L"%ls%ls", temp, name)) return 0;
    // The unpacked uninstaller is later started from here with our rights, so the folder must
    // be one we made, with an access list that keeps unelevated writers out. Whatever already
    // bears the name (never expected of a new GUID) is removed first, and creating fails if
    // anything is there again.
    DeleteFolderWithContents(path);
    return CreateSecureFolder(path);
}

int CWorkFolder::Make() {
    if (!CreatePrivateTempFolder(&held_)) return 0;
    CopyText(path_, held_.path());
    path_[wcslen(path_) - 1] = L'\0';
    return 1;
}

int CWorkFolder::HoldBelow(const wchar_t* path) {
    if (heldBelow_ == kMaxHeldBelow || !below_[heldBelow_].Hold(path)) return 0;
    ++heldBelow_;
    return 1;
}

int CWorkFolder::Remove() {
    // The deepest first: each is emptied while it and everything above it are held.
    int removed = 1;
    while (heldBelow_ > 0) {
        --heldBelow_;
        if (!below_[heldBelow_].RemoveWithContents()) removed = 0;
    }
    if (held_.held() && !held_.RemoveWithContents()) removed = 0;
    return removed;
}

int RunInstallSteps(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    return RunInstallStepsWith(kShippedSteps, nullptr, window, workFolder, counter, options);
}

int RunInstallStepsWith(const InstallSteps& steps, HANDLE stopEvent, HWND window, const wchar_t* workFolder,
                        short* counter, InstallOptions options, CWorkFolder* held) {
    if (!window || IsEmptyText(workFolder) || !counter) return 0;
    // Without the worker's work folder the holds last as long as the steps.
    CWorkFolder stepsOnly;
    if (!held) held = &stepsOnly;
    if (!UnpackWithMonitor(steps, window, workFolder, counter, held)) return 0;

    if (Stopped(stopEvent) || !steps.removePreviousInstall(window, workFolder, counter, options)) return 0;
    AwaitUninstaller(steps, stopEvent);
    if (Stopped(stopEvent) || !steps.deployFiles(window, workFolder, counter, options)) return 0;
    if (Stopped(stopEvent) || !steps.writeConfigFiles(window, counter, options)) return 0;
    RaiseProgressBy(window, counter, kProgressShares.afterConfig);
    if (Stopped(stopEvent) || !steps.writeRegistry(window, workFolder, counter, options)) return 0;
    RaiseProgressBy(window, counter, kProgressShares.afterRegistry);
    if (Stopped(stopEvent) || !steps.createShortcuts(window, workFolder, counter, options)) return 0;
    if (Stopped(stopEvent) || !steps.writeUninstallEntry(window, counter, options)) return 0;
    return 1;
}

CSetupThread::CSetupThread(const InstallSteps& steps) : steps_(steps) {}

CSetupThread::~CSetupThread() { StopAndWait(); }

int CSetupThread::OnThreadInit(void* value) {
    const StartRecord* start = static_cast<const StartRecord*>(value);
    if (!start || !start->options || !start->window) return 0;
    record_.reset(new (std::nothrow) SetupRecord());
    if (!record_) return 0;
    CopyInstallOptions(*start->options, &record_->options);
    record_->window = start->window;
    SetParam(record_.get());
    return 1;
}

int CSetupThread::OnThreadRun(void* param) {
    SetupRecord* record = static_cast<SetupRecord*>(param);
    CWorkFolder workFolder;
    int succeeded = 0;
    // Without a work folder nothing can be unpacked; the window still hears of the end.
    if (workFolder.Make()) {
        short counter = 0;
        succeeded =
            RunInstallStepsWith(steps_, StopEvent(), record->window, workFolder.path(), &counter, record->options,
                                &workFolder);
        workFolder.Remove();
    }
    PostMessageW(record->window, WM_SETUP_NOTIFY, succeeded ? kNotifySuccess : kNotifyFailure, 0);
    return 0;
}

void CSetupThread::OnThreadExit(void*) {
    record_.reset();
}
