#include "engine/deploy.h"

#include "base/text.h"
#include "engine/filesystem/folders.h"
#include "engine/installed_client.h"
#include "engine/installed_items.h"
#include "engine/notify.h"
#include "engine/progress_shares.h"
#include "engine/product.h"
#include "engine/step_texts.h"

namespace {

void SendCopyFailed(HWND window) {
    wchar_t text[128];
    FormatText(text, 128, kCopyFailedFormat, CurrentProductName());
    SendStatusText(window, text);
}

// The shared data goes into a folder any local user may later write; a junction or link
// planted there (or below it) by such a user would redirect the copy, and the access granted
// afterwards, onto a folder of the attacker's choice: CopyFolderTree refuses every link it meets.
int CopySharedData(HWND window, const wchar_t* workFolder) {
    wchar_t source[MAX_PATH];
    wchar_t target[MAX_PATH];
    if (!FormatText(source, MAX_PATH, L"%ls\\app\\%ls", workFolder, kClientDataFolderName) || !GetSharedDataFolder(target)) return 0;
    return CopyFolder(source, target, window);
}

}  // namespace

int OnCopyItem(int kind, const wchar_t* sourceFolder, const wchar_t* targetFolder, const wchar_t* name, void* data) {
    HWND window = static_cast<HWND>(data);
    if (!window) return 1;
    wchar_t text[2 * MAX_PATH + 32];
    FormatText(text, sizeof text / sizeof text[0], kCopyingItemFormat, name, targetFolder);
    SendStatusText(window, text);
    if (!RecordingDone()) InstalledItems().Insert(name, kind);
    return 1;
}

int CopyFolder(const wchar_t* source, const wchar_t* target, HWND window) {
    if (IsEmptyText(source) || IsEmptyText(target) || GetFileAttributesW(source) == INVALID_FILE_ATTRIBUTES) return 0;
    wchar_t from[MAX_PATH];
    wchar_t to[MAX_PATH];
    if (!CopyWithTrailingSlash(source, from) || !CopyWithTrailingSlash(target, to)) return 0;
    // The chosen folder's parents need not exist yet ("Corvane" in Program Files, say).
    CreateFolderChain(to);
    return CopyFolderTree(from, to, &OnCopyItem, window);
}

int DeployFiles(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options) {
    if (!window || IsEmptyText(workFolder)) return 0;
    wchar_t clientSource[MAX_PATH];
    int copied = FormatText(clientSource, MAX_PATH, L"%ls\\app\\%ls", workFolder, kClientFolderName) &&
                 CopyFolder(clientSource, options.installDir, window);
    SetRecordingDone();
    if (!copied) {
        SendCopyFailed(window);
        return 0;
    }
    RaiseProgressBy(window, counter, kProgressShares.clientCopy);

    if (!CopySharedData(window, workFolder)) {
        SendCopyFailed(window);
        PostStepFailed(window);
        return 0;
    }
    RaiseProgressBy(window, counter, kProgressShares.dataCopy);
    return 1;
}
