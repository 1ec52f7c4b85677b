#pragma once
// The install worker: makes a work folder, runs the install steps in their fixed order with
// their progress numbers, removes the work folder and reports the end to the main window.
#include <windows.h>

#include <memory>

#include "engine/filesystem/held_names.h"
#include "engine/monitor.h"
#include "engine/options.h"
#include "engine/thread.h"

// The steps the driver runs, in order. The shipped table is DefaultInstallSteps(); tests hand
// the driver tables of their own.
struct InstallSteps {
    int (*extractPayload)(HWND window, const wchar_t* workFolder);
    int (*removePreviousInstall)(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
    // Hands over the event the removed version's uninstaller is awaited with, or null.
    HANDLE (*takeRemovalEvent)();
    int (*deployFiles)(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
    int (*writeConfigFiles)(HWND window, short* counter, InstallOptions options);
    int (*writeRegistry)(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
    int (*createShortcuts)(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
    int (*writeUninstallEntry)(HWND window, short* counter, InstallOptions options);
    // How long the driver waits for the removed version's uninstaller to report back before
    // it goes on without it.
    DWORD removalWaitMs;
    // How the extraction monitor measures the unpacked folder while extractPayload runs; null
    // walks the folder.
    FolderSizeProbe unpackedSize;
    // Lets go of what the window would have signalled once the wait for the uninstaller is
    // over, whether it reported or not; may be null.
    void (*dropRemovalSignal)();
};

// An uninstaller that never reports back must not hold the installation forever.
const DWORD kRemovalWaitMs = 5 * 60 * 1000;

const InstallSteps& DefaultInstallSteps();

// Makes an empty folder named like a braced GUID directly inside the temporary folder.
// path holds MAX_PATH characters.
int MakeWorkFolder(wchar_t* path);

// The run's work folder, held (held_names.h) from its creation to its removal, and so are the
// folders below it that the later steps reopen by name ("app", "app\zephyn", "app\appdata")
// from when they are made: it lives in the user's temporary folder, where the user may rename
// any child, so without the holds the user could put a tree of their own in its place between
// two steps.
class CWorkFolder {
public:
    CWorkFolder() = default;
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    int Make();
    // Without a trailing "\".
    const wchar_t* path() const { return path_; }
    // Holds the folder at path (below the work folder) until Remove. 0 when it cannot be held
    // (missing, a link) or too many are held.
    int HoldBelow(const wchar_t* path);
    // Deletes it with everything in it through what is held, the folders held below it first,
    // retrying for a while when an item is still in use (the removed version's uninstaller may
    // still be ending). 1 when it is gone.
    int Remove();

private:
    static const int kMaxHeldBelow = 3;
    CHeldFolder held_;
    CHeldFolder below_[kMaxHeldBelow];
    int heldBelow_ = 0;
    wchar_t path_[MAX_PATH] = {};
};

// Runs the steps of the shipped table. 1 when every step succeeded, else 0.
int RunInstallSteps(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);
// The same with a given table; stopEvent (may be null), once signalled, ends the run with 0
// before the next step and ends the wait for the uninstaller. The folders the driver makes
// below the work folder are held by held (the worker's CWorkFolder) until it is removed, or,
// without one, until the steps end.
int RunInstallStepsWith(const InstallSteps& steps, HANDLE stopEvent, HWND window, const wchar_t* workFolder,
                        short* counter, InstallOptions options, CWorkFolder* held = nullptr);



// What the worker keeps of its start record: its own copy of the options.
struct SetupRecord {
    InstallOptions options;
    HWND window;  // not owned: the main window
};

// Start it with a StartRecord. It refuses a record without options or window. Destroying the
// object stops the installation before the next step and waits for the thread to end, so no
// step ever runs on released objects.
class CSetupThread : public CNTThread {
public:
    explicit CSetupThread(const InstallSteps& steps = DefaultInstallSteps());
    ~CSetupThread() override;

protected:
    int OnThreadInit(void* value) override;
    int OnThreadRun(void* param) override;
    void OnThreadExit(void* param) override;

private:
    const InstallSteps& steps_;  // not owned: a table that outlives the worker
    std::unique_ptr<SetupRecord> record_;
};
