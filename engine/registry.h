#pragma once
#include <windows.h>

#include "engine/options.h"

// Install step 5: the client key "Software\zephyn" under the current user and the "QXClient"
// URL protocol. A failing client key is reported by its text only; the result is that of the
// URL protocol, whose failures also post code 5.
int WriteRegistry(HWND window, const wchar_t* workFolder, short* counter, InstallOptions options);

// Install step 7: the entry in the platform's list of installed programs. 0, silently, when
// there is no product record or the key cannot be created.
int WriteUninstallEntry(HWND window, short* counter, InstallOptions options);

// Writes the uninstall entry named by productGuid. The first six texts (non-empty, the GUID
// without "\\") and a non-zero size are required; the last four may be null and are then left
// out. "EstimatedSize" is the low 32
// bits of sizeBytes in whole KiB.
int WriteUninstallValues(const wchar_t* productGuid, const wchar_t* displayName, const wchar_t* iconPath,
                         const wchar_t* version, const wchar_t* installLocation, const wchar_t* uninstallCommand,
                         long long sizeBytes, const wchar_t* publisher, const wchar_t* majorVersion,
                         const wchar_t* minorVersion, const wchar_t* helpLink);
