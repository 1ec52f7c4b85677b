#include "app/environment.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/installed_client.h"
#include "engine/register.h"
#include "engine/filesystem/secure_folder.h"
#include "base/platform_facts.h"

namespace {

// The programs an installed client may have running, relative to its folder.
const wchar_t* const kClientPrograms[] = {
    kClientLauncherName, L"zephyn.exe",           L"download.exe",          L"update_part.exe",
    kClientUnInitName,   kClientUninstallerName, L"tools\\qxr\\QXR.exe",
};

bool ReadUpdaterFolder(wchar_t (&folder)[MAX_PATH]) {
    wchar_t config[MAX_PATH];
    if (!GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, config)) return false;
    if (!AppendText(config, L"\\") || !AppendText(config, kClientFolderName) ||
        !AppendText(config, L"\\configure.ini") || !PathFileExistsW(config))
        return false;
    GetPrivateProfileStringW(L"path", L"update_all_path", L"", folder, MAX_PATH, config);
    return true;
}

}  // namespace

StartupDecision DecideStartup(const wchar_t* osName, bool isAdmin, bool uacEnabled) {
    bool xp = IsWindowsXpName(osName) != 0;
    if (xp) return isAdmin ? kStartupGoOn : kStartupRefuse;
    if (!uacEnabled || isAdmin) return kStartupGoOn;
    return kStartupRelaunch;
}

bool IsUserAdmin() { return TokenIsAdministrator(); }

bool IsUacEnabled() {
    DWORD major = 0;
    if (!GetKernelVersion(&major, nullptr) || major <= 5) return false;
    CISRegister policies;
    if (!policies.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\",
                       KEY_READ))
        return false;
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    return policies.QueryValue(L"EnableLUA", nullptr, &value, &bytes) && bytes == sizeof(value) && value != 0;
}

bool RelaunchElevated(const wchar_t* commandLine) {
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    SHELLEXECUTEINFOW execute = {sizeof(execute)};
    execute.lpVerb = L"runas";
    execute.lpFile = self;
    execute.lpParameters = commandLine;
    execute.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&execute);  // refused or not, the restarted copy (if any) does the work
    return true;
}

void ListClientPrograms(const wchar_t* workFolder, const wchar_t* updaterFolder, ClientPrograms* programs) {
    if (!programs) return;
    programs->count = 0;
    if (workFolder) {
        for (const wchar_t* program : kClientPrograms)
            if (FormatText(programs->paths[programs->count], MAX_PATH, L"%ls\\%ls", workFolder, program))
                ++programs->count;
    }
    // The updater's folder ends with "\"; nothing is put between.
    if (updaterFolder && FormatText(programs->paths[programs->count], MAX_PATH, L"%lsapp\\%ls", updaterFolder,
                                    kClientUpdaterName))
        ++programs->count;
}

int CloseClientProcesses() {
    wchar_t workFolder[MAX_PATH];
    wchar_t updaterFolder[MAX_PATH];
    bool installed = ReadInstalledClientFolder(workFolder);
    bool configured = ReadUpdaterFolder(updaterFolder);
    ClientPrograms programs;
    ListClientPrograms(installed ? workFolder : nullptr, configured ? updaterFolder : nullptr, &programs);
    const wchar_t* paths[ClientPrograms::kCapacity];
    for (int i = 0; i < programs.count; ++i) paths[i] = programs.paths[i];
    KillProcessesByPaths(paths, programs.count);
    return 1;
}
