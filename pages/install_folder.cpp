#include "pages/install_folder.h"

#include "base/text.h"
#include "engine/installed_client.h"
#include "pages/page_texts.h"


int ComposeInstallTarget(const wchar_t* folder, wchar_t* target, size_t capacity) {
    if (!folder || !target || capacity == 0) return 0;
    const wchar_t* lastSeparator = wcsrchr(folder, L'\\');
    bool endsWithSeparator = lastSeparator && lastSeparator[1] == 0;
    if (!FormatText(target, capacity, endsWithSeparator ? L"%ls%ls" : L"%ls\\%ls", folder,
                    kClientFolderName)) {
        target[0] = 0;
        return 0;
    }
    return 1;
}

InstallFolderVerdict CheckInstallFolder(const wchar_t* folder, int (*driveExists)(const wchar_t*),
                                        wchar_t* target, size_t capacity) {
    if (target && capacity) target[0] = 0;
    if (IsEmptyText(folder)) return kFolderEmpty;
    if (!driveExists || !driveExists(folder)) return kFolderNoDrive;
    if (!ComposeInstallTarget(folder, target, capacity)) return kFolderNoDrive;
    return kFolderAccepted;
}

const wchar_t* InstallFolderComplaint(InstallFolderVerdict verdict) {
    switch (verdict) {
    case kFolderEmpty:
        return kEmptyFolderMessage;
    case kFolderNoDrive:
        return kMissingDriveMessage;
    default:
        return nullptr;
    }
}

void DefaultInstallFolder(const wchar_t* programFiles, wchar_t* folder, size_t capacity) {
    if (!folder || capacity == 0) return;
    folder[0] = 0;
    if (IsEmptyText(programFiles)) return;
    if (!FormatText(folder, capacity, L"%ls\\Corvane", programFiles)) folder[0] = 0;
}
