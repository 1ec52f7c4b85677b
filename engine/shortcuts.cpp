#include "engine/shortcuts.h"

#include <shlobj.h>

#include "base/com_scopes.h"
#include "base/debug_trace.h"
#include "base/handles.h"
#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/installed_client.h"
#include "engine/notify.h"
#include "engine/progress_shares.h"
#include "engine/os_version.h"
#include "engine/product.h"
#include "engine/shell_start.h"
#include "engine/step_texts.h"
#include "base/platform_facts.h"

namespace {

const wchar_t kQuickLaunch[] = L"\\Microsoft\\Internet Explorer\\Quick Launch";

// Tells a debugger which call failed for which link; 0, the caller's result.
int FailedCall(const wchar_t* call, const wchar_t* linkPath, HRESULT result) {
    TraceFailedCall(call, linkPath, static_cast<DWORD>(result));
    return 0;
}

// The folder a link's program starts in: the target cut before its last "\".
void TargetFolder(const wchar_t* target, wchar_t (&folder)[MAX_PATH]) {
    CopyText(folder, target);
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (slash) {
        *slash = L'\0';
    } else {
        folder[0] = L'\0';
    }
}

int ProgramsMenuFolder(const wchar_t* folderName, wchar_t (&folder)[MAX_PATH]) {
    wchar_t programs[MAX_PATH];
    if (IsEmptyText(folderName) || !GetSpecialFolderPath(CSIDL_COMMON_PROGRAMS, programs)) return 0;
    return FormatText(folder, MAX_PATH, L"%ls\\%ls", programs, folderName);
}

}  // namespace

bool ShouldPinToTaskbar(int taskbarOption, const wchar_t* osName) {
    return taskbarOption != 0 && !IsWindows10Name(osName);
}

int CreateShellLink(const wchar_t* target, const wchar_t* folder, const wchar_t* name, const wchar_t* description) {
    if (IsEmptyText(target) || IsEmptyText(folder) || IsEmptyText(name)) return 0;
    wchar_t linkPath[MAX_PATH];
    wchar_t workingFolder[MAX_PATH];
    if (!FormatText(linkPath, MAX_PATH, L"%ls\\%ls.lnk", folder, name)) return 0;
    TargetFolder(target, workingFolder);

    ComInitialization com;
    if (!com.usable()) return FailedCall(L"CoInitializeEx", linkPath, com.result());
    ComInterface<IShellLinkW> link;
    ComInterface<IPersistFile> file;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(link.receive()));
    if (FAILED(result)) return FailedCall(L"CoCreateInstance", linkPath, result);
    result = link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive()));
    if (FAILED(result)) return FailedCall(L"QueryInterface", linkPath, result);
    IShellLinkW* shellLink = link.get();
    if (FAILED(result = shellLink->SetPath(target)) || FAILED(result = shellLink->SetWorkingDirectory(workingFolder)) ||
        FAILED(result = shellLink->SetHotkey(0)) ||
        FAILED(result = shellLink->SetDescription(description ? description : L"")) ||
        FAILED(result = shellLink->SetShowCmd(SW_SHOWNORMAL)))
        return FailedCall(L"IShellLinkW", linkPath, result);
    result = file.get()->Save(linkPath, TRUE);
    if (FAILED(result)) return FailedCall(L"IPersistFile::Save", linkPath, result);
    return 1;
}

int CreateDesktopShortcut(const wchar_t* target, const wchar_t* name, const wchar_t* description) {
    wchar_t desktop[MAX_PATH];
    if (!GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) return 0;
    return CreateShellLink(target, desktop, name, description);
}

int ResetStartMenuFolder(const wchar_t* folderName) {
    wchar_t folder[MAX_PATH];
    if (!ProgramsMenuFolder(folderName, folder)) return 0;
    wchar_t withSlash[MAX_PATH];
    if (!FormatText(withSlash, MAX_PATH, L"%ls\\", folder)) return 0;
    DeleteFolderWithContents(withSlash);  // nothing to do when there is no folder yet
    CreateFolderChain(withSlash);
    return 1;
}

int CreateStartMenuShortcut(const wchar_t* target, const wchar_t* folderName, const wchar_t* name,
                            const wchar_t* description) {
    wchar_t folder[MAX_PATH];
    if (!ProgramsMenuFolder(folderName, folder)) return 0;
    return CreateShellLink(target, folder, name, description);
}

int PinToTaskbar(const wchar_t* target, const wchar_t* name, const wchar_t* description) {
    wchar_t appData[MAX_PATH];
    wchar_t folder[MAX_PATH];
    wchar_t withSlash[MAX_PATH];
    if (!GetSpecialFolderPath(CSIDL_APPDATA, appData) ||
        !FormatText(folder, MAX_PATH, L"%ls%ls", appData, kQuickLaunch) ||
        !FormatText(withSlash, MAX_PATH, L"%ls\\", folder))
        return 0;
    // A fresh profile may not have the quick-launch folder yet.
    CreateFolderChain(withSlash);
    if (!CreateShellLink(target, folder, name, description)) return 0;
    wchar_t linkPath[MAX_PATH];
    if (!FormatText(linkPath, MAX_PATH, L"%ls\\%ls.lnk", folder, name)) return 0;
    // Platforms after 7 ignore the verb; nothing depends on its outcome.
    StartQuietly(L"TaskbarPin", linkPath, nullptr, nullptr, SW_SHOW);
    return 1;
}

int CreateShortcutsOn(const wchar_t* osName, HWND window, const wchar_t* workFolder, short* counter,
                      InstallOptions options) {
    if (window && !IsEmptyText(workFolder)) {
        const wchar_t* product = CurrentProductName();
        const ProductInfo* info = CurrentProductInfo();
        const wchar_t* display = info ? info->displayName : L"";
        // A target that does not fit is left empty: its link is not made.
        wchar_t launcher[MAX_PATH];
        wchar_t uninstaller[MAX_PATH];
        wchar_t manual[MAX_PATH];
        if (!FormatClientLauncher(options.installDir, launcher)) launcher[0] = L'\0';
        if (!FormatClientUninstaller(options.installDir, uninstaller)) uninstaller[0] = L'\0';
        if (!FormatText(manual, MAX_PATH, kManualFileFormat, options.installDir)) manual[0] = L'\0';

        wchar_t text[96];
        FormatText(text, 96, kAddingDesktopShortcutFormat, product);
        PostStatusText(window, text);
        CreateDesktopShortcut(launcher, product, display);

        FormatText(text, 96, kAddingStartMenuShortcutsFormat, product);
        PostStatusText(window, text);
        if (options.startMenuOption) {
            ResetStartMenuFolder(product);
            CreateStartMenuShortcut(launcher, product, kLaunchLinkName, kLaunchLinkDescription);
            CreateStartMenuShortcut(uninstaller, product, kUninstallLinkName, kUninstallLinkDescription);
            CreateStartMenuShortcut(manual, product, kManualLinkName, kManualLinkName);
        }

        FormatText(text, 96, kAddingQuickLaunchShortcutFormat, product);
        PostStatusText(window, text);
        if (ShouldPinToTaskbar(options.taskbarOption, osName)) PinToTaskbar(launcher, product, display);
    }
    RaiseProgressBy(window, counter, kProgressShares.shortcuts);
    return 1;
}

int CreateShortcuts(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    wchar_t osName[MAX_PATH] = L"";
    if (options.taskbarOption) GetOSName(osName);
    return CreateShortcutsOn(osName, window, workFolder, counter, options);
}
