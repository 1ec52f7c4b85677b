#include "engine/config.h"

#include <new>

#include "base/text.h"
#include "engine/folders.h"
#include "engine/installed_client.h"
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

// True when file has a section of that name (matched as the profile calls match it).
bool HasSection(const wchar_t* section, const wchar_t* file) {
    if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return false;
    for (DWORD capacity = 4096; capacity <= 16 * 1024 * 1024; capacity *= 4) {
        wchar_t* names = new (std::nothrow) wchar_t[capacity];
        if (!names) return true;  // cannot tell: take the careful way
        DWORD got = GetPrivateProfileSectionNamesW(names, capacity, file);
        if (got + 2 >= capacity) {
            delete[] names;
            continue;
        }
        bool found = false;
        for (const wchar_t* name = names; *name && !found; name += wcslen(name) + 1) found = !_wcsicmp(name, section);
        delete[] names;
        return found;
    }
    return true;
}

// Writes the items as a new section in one profile write: a profile write rewrites the whole
// file, so a hundred names one by one cost a noticeable part of the installation. The result
// is the same as writing them in order into a file without the section. 0 when the section
// cannot be assembled.
int WriteNewItemsSection(const CInstalledItems& items, const wchar_t* file) {
    size_t capacity = 2;
    for (size_t i = 0; i < items.Count(); ++i) capacity += wcslen(items.NameAt(i)) + 16;
    wchar_t* block = new (std::nothrow) wchar_t[capacity];
    if (!block) return 0;
    size_t at = 0;
    for (size_t i = 0; i < items.Count(); ++i) {
        FormatText(block + at, capacity - at, L"%ls=%d", items.NameAt(i), items.KindAt(i));
        at += wcslen(block + at) + 1;
    }
    block[at] = L'\0';
    int written = WritePrivateProfileSectionW(L"ITEM", block, file) ? 1 : 0;
    delete[] block;
    return written;
}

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
        !FormatClientLauncher(options.installDir, launcher))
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
    if (items.Count() == 0) return 1;
    // A first install writes the section at once; over an earlier list, name by name, so that
    // its names, their places and anything else in the section stay as they are.
    if (!HasSection(L"ITEM", itemsFile) && WriteNewItemsSection(items, itemsFile)) return 1;
    for (size_t i = 0; i < items.Count(); ++i) {
        wchar_t kind[12];
        FormatText(kind, 12, L"%d", items.KindAt(i));
        WritePrivateProfileStringW(L"ITEM", items.NameAt(i), kind, itemsFile);
    }
    return 1;
}
