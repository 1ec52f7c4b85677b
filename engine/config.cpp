#include "engine/config.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/debug_trace.h"
#include "base/text.h"
#include "engine/filesystem/folder_access.h"
#include "engine/filesystem/folders.h"
#include "engine/filesystem/held_names.h"
#include "engine/filesystem/secure_folder.h"
#include "engine/installed_client.h"
#include "engine/installed_items.h"
#include "engine/notify.h"
#include "engine/progress_shares.h"
#include "engine/product.h"
#include "engine/step_texts.h"

namespace {

void (*g_checkedHook)(void*) = nullptr;
void* g_checkedHookData = nullptr;

// The client's configuration files in the shared data folder's "configure" folder.
const wchar_t kItemsFileName[] = L"itemConfigure.ini";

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

// A private folder in which the platform's own profile writes compute a configuration file's
// new bytes: made new under a name nobody can guess, with an access list that keeps
// unelevated writers out, and held, so the profile calls may work there by name. The bytes are
// then written through the handle of the checked file, so what the client finds is exactly
// what the profile writes leave, and no name in the shared folder is reopened after its check.
class CProfileWorkspace {
public:
    ~CProfileWorkspace() {
        if (folder_.held()) folder_.RemoveWithContents();
    }
    int Make() { return CreatePrivateTempFolder(&folder_); }
    const CHeldFolder& folder() const { return folder_; }

private:
    CHeldFolder folder_;
};

enum class FileOutcome { kDone, kRefused, kFailed };

FileOutcome OutcomeOfLastError() {
    return GetLastError() == ERROR_REPARSE_ATTRIBUTE_CONFLICT ? FileOutcome::kRefused : FileOutcome::kFailed;
}

// One configuration file: held open through its checked handle from its check to its last
// write, its bytes copied into the workspace, changed there by profile writes, and written back.
class CConfigFile {
public:
    FileOutcome Open(const CHeldFolder& configure, const CProfileWorkspace& workspace, const wchar_t* name) {
        if (!OpenOwnFile(configure, name, &file_)) {
            TraceFailedCall(L"CreateFileW (a configuration file, checked)", name, GetLastError());
            return OutcomeOfLastError();
        }
        std::unique_ptr<char[]> bytes;
        DWORD size = 0;
        if (!ReadWholeFile(file_.get(), &bytes, &size) || !workspace.folder().FormPath(name, copy_)) {
            TraceFailedCall(L"ReadFile (a configuration file)", name, GetLastError());
            return FileOutcome::kFailed;
        }
        FileHandle copy(CreateFileW(copy_, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!copy || !ReplaceFileBytes(copy.get(), bytes.get(), size)) {
            TraceFailedCall(L"WriteFile (the private copy)", copy_, GetLastError());
            return FileOutcome::kFailed;
        }
        return FileOutcome::kDone;
    }
    // The private copy the profile writes go to.
    const wchar_t* copy() const { return copy_; }
    // Writes the copy's bytes into the file. 0 on any read or write error.
    int Commit() {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, copy_);  // nothing left cached
        FileHandle copy(CreateFileW(copy_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        std::unique_ptr<char[]> bytes;
        DWORD size = 0;
        if (!copy || !ReadWholeFile(copy.get(), &bytes, &size) || !ReplaceFileBytes(file_.get(), bytes.get(), size)) {
            TraceFailedCall(L"WriteFile (a configuration file)", copy_, GetLastError());
            return 0;
        }
        return 1;
    }

private:
    FileHandle file_;
    wchar_t copy_[MAX_PATH] = {};
};

// The shared data folder and "configure", held from their check to the last write. After a
// first install any local user may change them; a link on either is refused.
struct ConfigFolders {
    CHeldFolder data;
    CHeldFolder configure;
};

FileOutcome HoldConfigFolders(const wchar_t* dataFolder, bool create, ConfigFolders* folders) {
    wchar_t configureFolder[MAX_PATH];
    if (!FormatText(configureFolder, MAX_PATH, L"%ls\\configure", dataFolder)) return FileOutcome::kFailed;
    // Its access list is read and written through the held handle (GrantUsersFullAccessTo).
    const DWORD listAccess = READ_CONTROL | WRITE_DAC;
    int dataHeld =
        create ? folders->data.CreateAndHold(dataFolder, listAccess) : folders->data.Hold(dataFolder, listAccess);
    if (!dataHeld) return OutcomeOfLastError();
    int configureHeld =
        create ? folders->configure.CreateAndHold(configureFolder) : folders->configure.Hold(configureFolder);
    return configureHeld ? FileOutcome::kDone : OutcomeOfLastError();
}

// Writes InstalledItems into "itemConfigure.ini" of the held "configure" folder; nothing when
// the list is empty. Failed profile writes are ignored, as the list's writer always did.
FileOutcome WriteItemsFile(const CHeldFolder& configure, const CProfileWorkspace& workspace) {
    const CInstalledItems& items = InstalledItems();
    if (items.Count() == 0) return FileOutcome::kDone;
    CConfigFile file;
    FileOutcome opened = file.Open(configure, workspace, kItemsFileName);
    if (opened != FileOutcome::kDone) return opened;
    WriteItemsSection(items, file.copy());
    return file.Commit() ? FileOutcome::kDone : FileOutcome::kFailed;
}

void PostConfigRefused(HWND window) {
    wchar_t text[128];
    FormatText(text, 128, kConfigRefusedFormat, CurrentProductName());
    PostStatusText(window, text);
    PostStepFailed(window);
}

// The refusal of a link is said on the progress page; other failures end the step silently.
int EndStep(HWND window, FileOutcome outcome) {
    if (outcome == FileOutcome::kRefused) {
        TraceFailedCall(L"WriteConfigFiles (a link in the way)", L"configure", ERROR_REPARSE_ATTRIBUTE_CONFLICT);
        PostConfigRefused(window);
    }
    return 0;
}

}  // namespace

int WriteConfigFiles(HWND window, short* counter, InstallOptions options) {
    wchar_t dataFolder[MAX_PATH];
    if (!GetSharedDataFolder(dataFolder)) return 0;
    const ProductInfo* product = CurrentProductInfo();
    if (!product) return 0;
    wchar_t launcher[MAX_PATH];
    if (!FormatClientLauncher(options.installDir, launcher)) return 0;

    ConfigFolders folders;
    FileOutcome held = HoldConfigFolders(dataFolder, false, &folders);
    if (held != FileOutcome::kDone) return EndStep(window, held);
    CProfileWorkspace workspace;
    if (!workspace.Make()) return 0;
    CConfigFile info, settings;
    FileOutcome opened = info.Open(folders.configure, workspace, kClientInfoFileName);
    if (opened == FileOutcome::kDone) opened = settings.Open(folders.configure, workspace, kClientSettingsFileName);
    if (opened != FileOutcome::kDone) return EndStep(window, opened);
    if (g_checkedHook) g_checkedHook(g_checkedHookData);
    GrantUsersFullAccessTo(folders.data);

    const ProfileValue values[] = {
        {info.copy(), L"Path", L"data", dataFolder},
        {info.copy(), L"Path", L"work", options.installDir},
        {info.copy(), L"Path", L"launcher", launcher},
        {info.copy(), L"Version", L"core", product->fullVersion},
        {info.copy(), L"Version", L"major", product->majorVersion},
        {info.copy(), L"Version", L"minor", product->minorVersion},
        {info.copy(), L"Other", L"Depict", product->displayName},
        {info.copy(), L"Other", L"publish", product->publisher},
        {info.copy(), L"Other", L"helplink", product->publisherUrl},
        {info.copy(), L"Other", L"Key", L"?key=0"},
        {settings.copy(), L"SetupInitSelect", L"bMenu", options.startMenuOption ? L"1" : L"0"},
        {settings.copy(), L"SetupInitSelect", L"bTrask", options.taskbarOption ? L"1" : L"0"},
    };
    for (const ProfileValue& row : values) {
        if (!WritePrivateProfileStringW(row.section, row.key, row.value, row.file)) {
            TraceFailedCall(L"WritePrivateProfileStringW", row.file, GetLastError());
            return 0;
        }
    }
    if (!info.Commit() || !settings.Commit()) return 0;
    FileOutcome items = WriteItemsFile(folders.configure, workspace);
    if (items != FileOutcome::kDone) return EndStep(window, items);
    RaiseProgressBy(window, counter, kProgressShares.config);
    return 1;
}

void SetConfigCheckedHook(void (*hook)(void* data), void* data) {
    g_checkedHook = hook;
    g_checkedHookData = data;
}

int WriteInstalledItems() {
    wchar_t dataFolder[MAX_PATH];
    if (!GetSharedDataFolder(dataFolder)) return 0;
    ConfigFolders folders;
    if (HoldConfigFolders(dataFolder, true, &folders) != FileOutcome::kDone) return 0;
    CProfileWorkspace workspace;
    if (!workspace.Make()) return 0;
    return WriteItemsFile(folders.configure, workspace) == FileOutcome::kDone;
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
