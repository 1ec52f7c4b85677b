#include "tools/tool_platform.h"

#include <windows.h>

#include <new>

#include "base/handles.h"
#include "engine/payload.h"

int ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries) {
    std::wstring pattern = folder + L"\\*";
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW(pattern.c_str(), &found));
    if (!find) return 0;
    do {
        if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        uint64_t size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entries->push_back(FolderEntry{found.cFileName, isFolder, size});
    } while (FindNextFileW(find.get(), &found));
    return 1;
}

int ResolveFullPath(const wchar_t* path, std::wstring* full) {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) return 0;
    full->assign(buffer, length);
    return 1;
}

int DeleteFileAt(const wchar_t* path) { return DeleteFileW(path) ? 1 : 0; }

int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) - CSTR_EQUAL;
}

// The installer's own mapping (MapPackage), so that the tool reads a package as it does.
struct CPackageView::Native {
    PackageMapping mapping;
};

CPackageView::CPackageView() = default;
CPackageView::~CPackageView() {
    if (native_) UnmapPackage(&native_->mapping);
}

int CPackageView::Open(const wchar_t* path) {
    native_.reset(new (std::nothrow) Native);
    if (!native_ || !MapPackage(path, &native_->mapping)) return 0;
    bytes_ = static_cast<const unsigned char*>(native_->mapping.view.get());
    size_ = native_->mapping.size;
    return 1;
}
