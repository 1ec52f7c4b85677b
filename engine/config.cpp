#include "engine/config.h"

#include "base/text.h"
#include "engine/folders.h"
#include "engine/installed_items.h"
#include "engine/notify.h"
#include "engine/product.h"

namespace {

struct ProfileValue {
    const wchar_t* file;  // not owned
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;  // not owned
};

// Creates folder when it is missing. A folder that exists is left as it is.
void EnsureFolder(const wchar_t* folder) {
    if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES) PrepareFolder(folder, 1);
}

}  // namespace

int WriteConfigFiles(HWND window, short* counter, InstallOptions options) {
    wchar_t dataFolder[MAX_PATH];
    if (!GetSharedDataFolder(dataFolder)) return 0;
    const ProductInfo* product = CurrentProductInfo();
    if (!product) return 0;

    wchar_t infoFile[MAX_PATH];
    wchar_t settingsFile[MAX_PATH];
    wchar_t launcher[MAX_PATH];
    if (!FormatText(infoFile, MAX_PATH, L"%ls\\configure\\info.ini", dataFolder) ||
        !FormatText(settingsFile, MAX_PATH, L"%ls\\configure\\configure.ini", dataFolder) ||
        !FormatText(launcher, MAX_PATH, L"%ls\\qxlauncher.exe", options.installDir))
        return 0;

    GrantUsersFullAccess(dataFolder);

    const ProfileValue values[] = {
        {infoFile, L"Path", L"data", dataFolder},
        {infoFile, L"Path", L"work", options.installDir},
        {infoFile, L"Path", L"launcher", launcher},
        {infoFile, L"Version", L"core", product->fullVersion},
        {infoFile, L"Version", L"major", product->majorVersion},
        {infoFile, L"Version", L"minor", product->minorVersion},
        {infoFile, L"Other", L"Depict", product->displayName},
        {infoFile, L"Other", L"publish", product->publisher},
        {infoFile, L"Other", L"helplink", product->publisherUrl},
        {infoFile, L"Other", L"Key", L"?key=0"},
        {settingsFile, L"SetupInitSelect", L"bMenu", options.startMenuOption ? L"1" : L"0"},
        {settingsFile, L"SetupInitSelect", L"bTrask", options.taskbarOption ? L"1" : L"0"},
    };
    for (const ProfileValue& row : values) {
        if (!WritePrivateProfileStringW(row.section, row.key, row.value, row.file)) return 0;
    }
    if (!WriteInstalledItems()) return 0;
    RaiseProgress(window, counter);
    return 1;
}

int WriteInstalledItems() {
    wchar_t dataFolder[MAX_PATH];
    wchar_t configureFolder[MAX_PATH];
    wchar_t itemsFile[MAX_PATH];
    if (!GetSharedDataFolder(dataFolder) ||
        !FormatText(configureFolder, MAX_PATH, L"%ls\\configure", dataFolder) ||
        !FormatText(itemsFile, MAX_PATH, L"%ls\\itemConfigure.ini", configureFolder))
        return 0;
    EnsureFolder(dataFolder);
    EnsureFolder(configureFolder);
    const CInstalledItems& items = InstalledItems();
    for (size_t i = 0; i < items.Count(); ++i) {
        wchar_t kind[12];
        FormatText(kind, 12, L"%d", items.KindAt(i));
        WritePrivateProfileStringW(L"ITEM", items.NameAt(i), kind, itemsFile);
    }
    return 1;
}
