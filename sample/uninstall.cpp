// Uninstall.exe of the sample client. A newer installer starts a copy of it as
//   Uninstall.exe 0 <window handle, signed decimal>
// It removes what the installed client put into its program folder, as listed in
// "%ProgramData%\zephyn\configure\itemConfigure.ini" (section ITEM: name=0 for a folder,
// name=1 for a file), and then posts WM_SETUP_NOTIFY code 1 to that window. The program
// folder comes from "work" of section "Path" in info.ini beside it. Anything not listed (files
// the client wrote later, the shared data folder) stays.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <stdlib.h>

#include "base/handles.h"
#include "base/text.h"

namespace {

const UINT kSetupNotify = WM_APP + 20;
const WPARAM kUninstallDone = 1;
const DWORD kItemsCapacity = 65536;

struct ItemList {
    const wchar_t* text;  // not owned: "name=kind\0...\0\0" from the profile section
};

// Kind "0" or "1" of name in the list, or 0 when it is not listed.
wchar_t ListedKind(const ItemList& items, const wchar_t* name) {
    for (const wchar_t* entry = items.text; *entry; entry += wcslen(entry) + 1) {
        const wchar_t* equals = wcschr(entry, L'=');
        if (!equals) continue;
        int length = static_cast<int>(equals - entry);
        if (CompareStringOrdinal(entry, length, name, -1, TRUE) == CSTR_EQUAL) return equals[1];
    }
    return 0;
}

// Removes the listed entries below folder (ending with "\"). Links are removed, never entered.
void RemoveListed(const wchar_t* folder, const ItemList& items) {
    wchar_t pattern[MAX_PATH];
    if (!FormatText(pattern, MAX_PATH, L"%ls*", folder)) return;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(pattern, &entry));
    if (!find) return;
    do {
        if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) continue;
        bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        wchar_t kind = ListedKind(items, entry.cFileName);
        if (kind != (isFolder ? L'0' : L'1')) continue;
        wchar_t path[MAX_PATH];
        if (!FormatText(path, MAX_PATH, L"%ls%ls", folder, entry.cFileName)) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path, entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        if (!isFolder) {
            DeleteFileW(path);  // the running copy of this program stays; nothing else can be done
            continue;
        }
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            wchar_t inner[MAX_PATH];
            if (FormatText(inner, MAX_PATH, L"%ls\\", path)) RemoveListed(inner, items);
        }
        RemoveDirectoryW(path);  // only when empty: what the client did not install stays
    } while (FindNextFileW(find.get(), &entry));
}

// "X:\something", not a bare drive root.
bool IsPlausibleProgramFolder(const wchar_t* path) {
    size_t length = wcslen(path);
    return length > 3 && path[1] == L':' && path[2] == L'\\' && !wcsstr(path, L"..");
}

void RemoveInstalledClient() {
    wchar_t data[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, data, CSIDL_COMMON_APPDATA, FALSE)) return;
    wchar_t infoPath[MAX_PATH], itemsPath[MAX_PATH];
    if (!FormatText(infoPath, MAX_PATH, L"%ls\\zephyn\\configure\\info.ini", data) ||
        !FormatText(itemsPath, MAX_PATH, L"%ls\\zephyn\\configure\\itemConfigure.ini", data))
        return;
    wchar_t work[MAX_PATH];
    GetPrivateProfileStringW(L"Path", L"work", L"", work, MAX_PATH, infoPath);
    size_t length = wcslen(work);
    while (length > 0 && work[length - 1] == L'\\') work[--length] = L'\0';
    if (!IsPlausibleProgramFolder(work)) return;

    wchar_t* listed = static_cast<wchar_t*>(calloc(kItemsCapacity, sizeof(wchar_t)));
    if (!listed) return;
    if (GetPrivateProfileSectionW(L"ITEM", listed, kItemsCapacity, itemsPath) > 0) {
        wchar_t folder[MAX_PATH];
        if (FormatText(folder, MAX_PATH, L"%ls\\", work)) RemoveListed(folder, ItemList{listed});
        RemoveDirectoryW(work);
    }
    free(listed);
}

HWND ReplyWindow() {
    int count = 0;
    LocalMemory arguments(reinterpret_cast<HLOCAL>(CommandLineToArgvW(GetCommandLineW(), &count)));
    if (!arguments || count < 3) return nullptr;
    wchar_t** argv = static_cast<wchar_t**>(arguments.get());
    long value = wcstol(argv[2], nullptr, 10);
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    HWND reply = ReplyWindow();
    RemoveInstalledClient();
    if (reply && IsWindow(reply)) PostMessageW(reply, kSetupNotify, kUninstallDone, 0);
    return 0;
}
