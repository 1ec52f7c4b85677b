#include "engine/config.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/debug_trace.h"
#include "base/text.h"
#include "engine/folder_access.h"
#include "engine/folders.h"
#include "engine/hard_links.h"
#include "engine/installed_client.h"
#include "engine/installed_items.h"
#include "engine/notify.h"
#include "engine/product.h"
#include "engine/step_texts.h"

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
        std::unique_ptr<wchar_t[]> names(new (std::nothrow) wchar_t[capacity]);
        if (!names) return true;  // cannot tell: take the careful way
        DWORD got = GetPrivateProfileSectionNamesW(names.get(), capacity, file);
        if (got + 2 >= capacity) continue;
        for (const wchar_t* name = names.get(); *name; name += wcslen(name) + 1)
            if (!_wcsicmp(name, section)) return true;
        return false;
    }
    return true;
}

// Whether two of the names might be one profile key. The profile calls match keys without
// regard to case, and platforms differ in which letters they fold (Wine folds only ASCII):
// names that are equal under the widest folding are written one by one, so the platform
// itself decides. The check sorts folded copies, so a long list costs no more than sorting it.
// Also true when memory runs out, which takes the careful way as well.
bool MightShareAProfileKey(const CInstalledItems& items) {
    size_t count = items.Count();
    size_t characters = 0;
    for (size_t i = 0; i < count; ++i) characters += wcslen(items.NameAt(i)) + 1;
    std::unique_ptr<wchar_t[]> folded(new (std::nothrow) wchar_t[characters]);
    std::unique_ptr<const wchar_t*[]> names(new (std::nothrow) const wchar_t*[count]);
    if (!folded || !names) return true;
    wchar_t* at = folded.get();
    for (size_t i = 0; i < count; ++i) {
        DWORD length = static_cast<DWORD>(wcslen(items.NameAt(i)));
        wmemcpy(at, items.NameAt(i), length + 1);
        CharUpperBuffW(at, length);
        names[i] = at;
        at += length + 1;
    }
    std::sort(names.get(), names.get() + count, [](const wchar_t* a, const wchar_t* b) { return wcscmp(a, b) < 0; });
    for (size_t i = 1; i < count; ++i)
        if (!wcscmp(names[i - 1], names[i])) return true;
    return false;
}

// Writes the items as a new section in one profile write: a profile write rewrites the whole
// file, so a hundred names one by one cost a noticeable part of the installation. The result
// is the same as writing them in order into a file without the section, as long as no two
// names are one key. 0 when the section cannot be assembled.
int WriteNewItemsSection(const CInstalledItems& items, const wchar_t* file) {
    size_t capacity = 2;
    for (size_t i = 0; i < items.Count(); ++i) capacity += wcslen(items.NameAt(i)) + 16;
    std::unique_ptr<wchar_t[]> block(new (std::nothrow) wchar_t[capacity]);
    if (!block) return 0;
    size_t at = 0;
    for (size_t i = 0; i < items.Count(); ++i) {
        FormatText(block.get() + at, capacity - at, L"%ls=%d", items.NameAt(i), items.KindAt(i));
        at += wcslen(block.get() + at) + 1;
    }
    block[at] = L'\0';
    return WritePrivateProfileSectionW(L"ITEM", block.get(), file) ? 1 : 0;
}

// The shared data folder belongs to the local users after a first install: any of them may
// have put a link on it, on "configure" or on a file there, or given a file a second name
// elsewhere. The installer runs elevated and must write nowhere such a name leads: it refuses
// links and gives a file with other names a life of its own first.
bool ConfigTargetsAreOurs(const wchar_t* dataFolder, const wchar_t* configureFolder, const wchar_t* const* files,
                          size_t fileCount) {
    if (IsReparsePoint(dataFolder) || IsReparsePoint(configureFolder)) return false;
    for (size_t i = 0; i < fileCount; ++i) {
        if (IsReparsePoint(files[i]) || !SeparateHardLinkedFile(files[i])) return false;
    }
    return true;
}

void PostConfigRefused(HWND window) {
    wchar_t text[128];
    FormatText(text, 128, kConfigRefusedFormat, CurrentProductName());
    PostStatusText(window, text);
    PostStepFailed(window);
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

    wchar_t configureFolder[MAX_PATH];
    wchar_t infoFile[MAX_PATH];
    wchar_t settingsFile[MAX_PATH];
    wchar_t itemsFile[MAX_PATH];
    wchar_t launcher[MAX_PATH];
    if (!FormatText(configureFolder, MAX_PATH, L"%ls\\configure", dataFolder) ||
        !FormatText(infoFile, MAX_PATH, L"%ls\\%ls", configureFolder, kClientInfoFileName) ||
        !FormatText(settingsFile, MAX_PATH, L"%ls\\%ls", configureFolder, kClientSettingsFileName) ||
        !FormatText(itemsFile, MAX_PATH, L"%ls\\itemConfigure.ini", configureFolder) ||
        !FormatClientLauncher(options.installDir, launcher))
        return 0;

    const wchar_t* const files[] = {infoFile, settingsFile, itemsFile};
    if (!ConfigTargetsAreOurs(dataFolder, configureFolder, files, sizeof files / sizeof files[0])) {
        TraceFailedCall(L"WritePrivateProfileStringW (a link or a shared file in the way)", configureFolder,
                        ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        PostConfigRefused(window);
        return 0;
    }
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
        if (!WritePrivateProfileStringW(row.section, row.key, row.value, row.file)) {
            TraceFailedCall(L"WritePrivateProfileStringW", row.file, GetLastError());
            return 0;
        }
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
    WriteItemsSection(InstalledItems(), itemsFile);
    return 1;
}

void WriteItemsSection(const CInstalledItems& items, const wchar_t* file) {
    if (items.Count() == 0) return;
    // A first install writes the section at once; over an earlier list, name by name, so that
    // its names, their places and anything else in the section stay as they are.
    if (!HasSection(L"ITEM", file) && !MightShareAProfileKey(items) && WriteNewItemsSection(items, file)) return;
    for (size_t i = 0; i < items.Count(); ++i) {
        wchar_t kind[12];
        FormatText(kind, 12, L"%d", items.KindAt(i));
        WritePrivateProfileStringW(L"ITEM", items.NameAt(i), kind, file);
    }
}
