#include "engine/installed_client.h"

#include "base/text.h"
#include "engine/register.h"

const wchar_t kClientSettingsKey[] = L"Software\\zephyn";

int ReadInstalledClientFolder(wchar_t (&folder)[MAX_PATH]) {
    folder[0] = L'\0';
    CISRegister key;
    return key.Open(HKEY_CURRENT_USER, kClientSettingsKey, KEY_READ) && key.QueryString(L"work", folder, MAX_PATH);
}

int FormatClientLauncher(const wchar_t* installDir, wchar_t (&path)[MAX_PATH]) {
    return FormatText(path, MAX_PATH, L"%ls\\%ls", installDir, kClientLauncherName);
}

int FormatClientUninstaller(const wchar_t* installDir, wchar_t (&path)[MAX_PATH]) {
    return FormatText(path, MAX_PATH, L"%ls\\%ls", installDir, kClientUnInitName);
}
