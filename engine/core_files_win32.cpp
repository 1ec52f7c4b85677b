#include "engine/core_files.h"

#include <windows.h>

#include "engine/filesystem/folders.h"

int CCoreFile::CreateAlways(const wchar_t* path) {
    handle_.attach(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle_.valid();
}

int CCoreFile::OpenForReading(const wchar_t* path) {
    handle_.attach(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                               nullptr));
    return handle_.valid();
}

int CCoreFile::Write(const void* bytes, size_t count) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        DWORD piece = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle_.get(), at, piece, &written, nullptr) || written != piece) return 0;
        at += piece;
        count -= piece;
    }
    return 1;
}

int CCoreFile::Read(void* bytes, size_t capacity, size_t* got) {
    DWORD piece = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
    DWORD read = 0;
    *got = 0;
    if (!ReadFile(handle_.get(), bytes, piece, &read, nullptr)) return 0;
    *got = read;
    return 1;
}

int CCoreFile::Close() {
    if (!handle_) return 0;
    return CloseHandle(handle_.detach()) ? 1 : 0;
}

int CoreIsExistingFolder(const wchar_t* path) { return IsExistingFolder(path); }

int CoreCreateFolderChain(const wchar_t* path) { return CreateFolderChain(path); }
