#pragma once
// The input page's decisions about the folder the user typed: whether it is accepted, which
// complaint the error strip shows otherwise, and the installation target made from it.
#include <stddef.h>
#include <wchar.h>

enum InstallFolderVerdict {
    kFolderAccepted = 0,
    kFolderEmpty,    // nothing typed
    kFolderNoDrive,  // not "X:\...", its drive missing, or too long for an installation path
};

// folder followed by "\zephyn" (no doubled separator when folder ends with "\") into target
// (capacity characters with the terminator). 0 when it does not fit.
int ComposeInstallTarget(const wchar_t* folder, wchar_t* target, size_t capacity);

// Checks folder and, when it is accepted, composes the target. driveExists tells whether the
// folder's drive is there (DriveOfPathExists on the machine). A folder or target that does not
// fit capacity is refused like a missing drive: no such path can be installed into.
InstallFolderVerdict CheckInstallFolder(const wchar_t* folder, int (*driveExists)(const wchar_t*),
                                        wchar_t* target, size_t capacity);

// The error strip's text for a refused folder; null for an accepted one.
const wchar_t* InstallFolderComplaint(InstallFolderVerdict verdict);

// The folder the input page starts with: programFiles followed by "\Corvane", or empty when
// programFiles is empty or the result would not fit.
void DefaultInstallFolder(const wchar_t* programFiles, wchar_t* folder, size_t capacity);
