#pragma once
// Owning wrappers for platform handles: one type per close function, so that a handle can only
// be released the way it was meant to be. Handles whose "no handle" value is NULL and those
// whose is INVALID_HANDLE_VALUE are different types on purpose: CreateFileW and FindFirstFileW
// report failure with INVALID_HANDLE_VALUE, nearly everything else with NULL.
#include <windows.h>

template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type value) : value_(value) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) : value_(other.detach()) {}
    UniqueHandle& operator=(UniqueHandle&& other) {
        if (this != &other) attach(other.detach());
        return *this;
    }

    Type get() const { return value_; }
    bool valid() const { return value_ != Traits::Invalid(); }
    explicit operator bool() const { return valid(); }

    // Takes ownership of value, releasing whatever was held before.
    void attach(Type value) {
        reset();
        value_ = value;
    }
    // Gives up ownership without closing.
    Type detach() {
        Type value = value_;
        value_ = Traits::Invalid();
        return value;
    }
    void reset() {
        if (valid()) Traits::Close(value_);
        value_ = Traits::Invalid();
    }
    // For out-parameters of platform calls: releases the old value first.
    Type* receive() {
        reset();
        return &value_;
    }

private:
    Type value_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::CloseHandle(h); }
};
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};
struct MappedViewTraits {
    using Type = const void*;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { ::UnmapViewOfFile(p); }
};
struct LibraryTraits {
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteObject(h); }
};
struct MemoryDcTraits {
    using Type = HDC;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteDC(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DestroyIcon(h); }
};
struct LocalMemoryTraits {
    using Type = HLOCAL;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::LocalFree(h); }
};
struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::GlobalFree(h); }
};
// A counted component interface: the wrapper holds one reference and releases it.
template <typename Interface>
struct ComInterfaceTraits {
    using Type = Interface*;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { p->Release(); }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;   // events, threads, processes, mutexes, mappings
using FileHandle = UniqueHandle<FileHandleTraits>;       // CreateFileW
using FindHandle = UniqueHandle<FindHandleTraits>;       // FindFirstFileW
using RegKey = UniqueHandle<RegKeyTraits>;
using MappedView = UniqueHandle<MappedViewTraits>;
using Library = UniqueHandle<LibraryTraits>;
using GdiObject = UniqueHandle<GdiObjectTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using IconHandle = UniqueHandle<IconTraits>;
using LocalMemory = UniqueHandle<LocalMemoryTraits>;
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;
template <typename Interface>
using ComInterface = UniqueHandle<ComInterfaceTraits<Interface>>;  // IShellLinkW*, IPersistFile*, ...
