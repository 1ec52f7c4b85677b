// The floor for installing a tree: what the platform's own calls cost for the same files in the
// same prefix, with none of the installer's code.
//
//   bench_floor AREA FOLDER
//
// AREA is a package's decoded record area (as native xz writes it). The program reads it into
// memory first (not timed), then
//   writes    every record's file under FOLDER\written (CreateFileW, WriteFile, CloseHandle; a
//             folder made when a record first needs it), and
//   copies    that tree to FOLDER\copied as a plain program would: FindFirstFileW/FindNextFileW,
//             CreateDirectoryW, CopyFileW,
// and prints write_seconds, copy_seconds and files as "name: value" lines. Trees left by an
// earlier run are removed first; this run's stay (the benchmark throws the prefix away, which is
// quicker from the host than file by file through Wine).
#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <memory>
#include <new>

#include "benchmark/bench_clock.h"

namespace {

struct Area {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
};

bool ReadArea(const wchar_t* path, Area* area) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        area->size = static_cast<size_t>(size.QuadPart);
        area->bytes.reset(new (std::nothrow) unsigned char[area->size + 1]);
        ok = area->bytes != nullptr;
    }
    DWORD got = 0;
    for (size_t done = 0; ok && done < area->size; done += got)
        ok = ReadFile(file, area->bytes.get() + done, static_cast<DWORD>(area->size - done), &got, nullptr) && got;
    CloseHandle(file);
    return ok;
}

// Creates every folder along path up to its last "\".
void MakeFolders(wchar_t* path) {
    for (wchar_t* at = path + 3; *at; ++at) {
        if (*at != L'\\') continue;
        *at = L'\0';
        CreateDirectoryW(path, nullptr);
        *at = L'\\';
    }
}

// Writes each record's file; the count of files, or -1 at the first failure.
int WriteRecords(const Area& area, const wchar_t* root) {
    wchar_t lastFolder[MAX_PATH] = L"";
    size_t rootLength = wcslen(root);
    int files = 0;
    for (size_t at = 0; at + 8 < area.size;) {
        const unsigned char* record = area.bytes.get() + at;
        size_t nameBytes = record[0];
        DWORD dataLength;
        memcpy(&dataLength, record + 4, 4);
        if (at + 8 + nameBytes + dataLength > area.size || rootLength + nameBytes / 2 + 1 >= MAX_PATH) return -1;
        wchar_t path[MAX_PATH];
        wmemcpy(path, root, rootLength);
        memcpy(path + rootLength, record + 8, nameBytes);
        path[rootLength + nameBytes / 2] = L'\0';
        // The records of one folder come together: its folders are made when the folder changes.
        wchar_t* slash = wcsrchr(path, L'\\');
        size_t folderLength = slash - path;
        if (wcsncmp(path, lastFolder, folderLength) != 0 || lastFolder[folderLength] != L'\0') {
            MakeFolders(path);
            wmemcpy(lastFolder, path, folderLength);
            lastFolder[folderLength] = L'\0';
        }
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return -1;
        DWORD written = 0;
        bool ok = WriteFile(file, record + 8 + nameBytes, dataLength, &written, nullptr) && written == dataLength;
        CloseHandle(file);
        if (!ok) return -1;
        ++files;
        at += 8 + nameBytes + dataLength;
    }
    return files;
}

// Copies the tree below source (ending with "\") to target (ending with "\"); the count of files
// copied, or -1 at the first failure.
int CopyTree(const wchar_t* source, const wchar_t* target) {
    CreateDirectoryW(target, nullptr);
    wchar_t pattern[MAX_PATH];
    swprintf(pattern, MAX_PATH, L"%ls*", source);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int files = 0;
    do {
        if (entry.cFileName[0] == L'.') continue;
        bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        wchar_t from[MAX_PATH];
        wchar_t to[MAX_PATH];
        swprintf(from, MAX_PATH, folder ? L"%ls%ls\\" : L"%ls%ls", source, entry.cFileName);
        swprintf(to, MAX_PATH, folder ? L"%ls%ls\\" : L"%ls%ls", target, entry.cFileName);
        int copied = folder ? CopyTree(from, to) : (CopyFileW(from, to, FALSE) ? 1 : -1);
        if (copied < 0) {
            files = -1;
            break;
        }
        files += copied;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return files;
}

void DeleteTree(const wchar_t* folder) {
    wchar_t pattern[MAX_PATH];
    swprintf(pattern, MAX_PATH, L"%ls*", folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern, &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L"..")) continue;
            wchar_t path[MAX_PATH];
            bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            swprintf(path, MAX_PATH, isFolder ? L"%ls%ls\\" : L"%ls%ls", folder, entry.cFileName);
            if (isFolder) DeleteTree(path); else DeleteFileW(path);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: bench_floor AREA FOLDER\n");
        return 2;
    }
    Area area;
    if (!ReadArea(argv[1], &area)) {
        fprintf(stderr, "bench_floor: cannot read the area\n");
        return 1;
    }
    wchar_t written[MAX_PATH];
    wchar_t copied[MAX_PATH];
    swprintf(written, MAX_PATH, L"%ls\\written\\", argv[2]);
    swprintf(copied, MAX_PATH, L"%ls\\copied\\", argv[2]);
    DeleteTree(written);
    DeleteTree(copied);
    MakeFolders(written);

    double start = Now();
    int files = WriteRecords(area, written);
    double wrote = Now();
    int copiedFiles = files > 0 ? CopyTree(written, copied) : -1;
    double done = Now();
    if (files <= 0 || copiedFiles != files) {
        fprintf(stderr, "bench_floor: wrote %d files, copied %d\n", files, copiedFiles);
        return 1;
    }
    printf("write_seconds: %.3f\n", wrote - start);
    printf("copy_seconds: %.3f\n", done - wrote);
    printf("files: %d\n", files);
    return 0;
}
