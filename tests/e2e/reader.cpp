// The screen reader's side of the end-to-end walk: reads the installer's window from another
// process through its accessible object, as a screen reader does.
//   e2e_reader tree TITLE        prints the client object and each child, one per line
//   e2e_reader act TITLE NAME    runs the default action of the first child named NAME
//   e2e_reader act-and-watch TITLE NAME
//                                acts as above, then reads the tree again and again, for at most
//                                a minute, until it has a progress bar and prints that tree (the
//                                sample client installs in well under a second: the walk holds
//                                the worker on the progress page until this has read it)
// A line is: child id (0 for the client object), role, state (both decimal), left, top, width, height (screen), then the
// name, the value and the default action, tab-separated, as UTF-8. Exit code 0 on success.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "tests/support/accessible_child.h"

namespace {

const DWORD kWatchMs = 60000;

void PrintUtf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(size - 1), &written,
              nullptr);
}

HWND FindByTitle(const wchar_t* title) {
    for (int i = 0; i < 300; ++i) {
        if (HWND window = FindWindowW(nullptr, title)) return window;
        Sleep(100);
    }
    return nullptr;
}

std::wstring Text(HRESULT result, BSTR text) {
    std::wstring copy = SUCCEEDED(result) && text ? text : L"";
    SysFreeString(text);
    return copy;
}

// One line per element; empty when the object could not be read.
std::wstring Tree(IAccessible* object) {
    long count = 0;
    if (FAILED(object->get_accChildCount(&count))) return L"";
    // The client object first, then its children as a screen reader enumerates them.
    std::vector<long> ids = AccessibleChildIds(object);
    ids.insert(ids.begin(), CHILDID_SELF);
    std::wstring lines;
    for (long id : ids) {
        VARIANT child = AccessibleChild(id);
        VARIANT role, state;
        VariantInit(&role);
        VariantInit(&state);
        if (FAILED(object->get_accRole(child, &role)) || FAILED(object->get_accState(child, &state)))
            return L"";
        long left = 0, top = 0, width = 0, height = 0;
        object->accLocation(&left, &top, &width, &height, child);
        BSTR name = nullptr, value = nullptr, action = nullptr;
        HRESULT named = object->get_accName(child, &name);
        HRESULT valued = object->get_accValue(child, &value);
        HRESULT acted = object->get_accDefaultAction(child, &action);
        wchar_t numbers[128];
        swprintf(numbers, 128, L"%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t", id, role.lVal, state.lVal,
                 left, top, width, height);
        lines += numbers + Text(named, name) + L"\t" + Text(valued, value) + L"\t" +
                 Text(acted, action) + L"\n";
    }
    return lines;
}

// Whether a line of the tree has role as its second field.
bool HasRole(const std::wstring& tree, long role) {
    const std::wstring field = L"\t" + std::to_wstring(role) + L"\t";
    size_t start = 0;
    while (start < tree.size()) {
        size_t tab = tree.find(L'\t', start);
        if (tab == std::wstring::npos) return false;
        if (tree.compare(tab, field.size(), field) == 0) return true;
        size_t end = tree.find(L'\n', start);
        if (end == std::wstring::npos) return false;
        start = end + 1;
    }
    return false;
}

long FindAccessibleChild(IAccessible* object, const wchar_t* wanted) {
    for (long id : AccessibleChildIds(object)) {
        BSTR name = nullptr;
        HRESULT named = object->get_accName(AccessibleChild(id), &name);
        if (Text(named, name) == wanted) return id;
    }
    return 0;
}

int Act(IAccessible* object, const wchar_t* name) {
    long id = FindAccessibleChild(object, name);
    if (!id) {
        PrintUtf8(L"no child named " + std::wstring(name) + L"\n");
        return 3;
    }
    HRESULT result = object->accDoDefaultAction(AccessibleChild(id));
    if (FAILED(result)) {
        wchar_t code[64];
        swprintf(code, 64, L"accDoDefaultAction failed: 0x%08lx\n", static_cast<unsigned long>(result));
        PrintUtf8(code);
        return 4;
    }
    return 0;
}

int Run(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    std::wstring command = argv[1];
    HWND window = FindByTitle(argv[2]);
    if (!window) {
        PrintUtf8(L"no window\n");
        return 2;
    }
    IAccessible* object = nullptr;
    HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                reinterpret_cast<void**>(&object));
    if (FAILED(result) || !object) {
        PrintUtf8(L"no accessible object\n");
        return 3;
    }
    int code = 0;
    if (command == L"tree") {
        std::wstring tree = Tree(object);
        PrintUtf8(tree);
        code = tree.empty() ? 3 : 0;
    } else if ((command == L"act" || command == L"act-and-watch") && argc >= 4) {
        code = Act(object, argv[3]);
        if (!code && command == L"act-and-watch") {
            code = 5;
            // Bounded by time rather than by a count of reads: one read of the tree takes
            // dozens of calls into the other process, whose cost varies widely from machine to
            // machine, and the walk that runs this gives up after two minutes.
            const DWORD start = GetTickCount();
            while (code && GetTickCount() - start < kWatchMs) {
                std::wstring tree = Tree(object);
                if (HasRole(tree, ROLE_SYSTEM_PROGRESSBAR)) {
                    PrintUtf8(tree);
                    code = 0;
                }
            }
            if (code) PrintUtf8(L"no progress bar seen\n");
        }
    } else {
        code = 2;
    }
    object->Release();
    return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int code = Run(argc, argv);
    CoUninitialize();
    return code;
}
