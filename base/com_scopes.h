#pragma once
// Scopes for the component library: its initialisation on a thread and the memory it hands
// out.
#include <windows.h>
#include <objbase.h>

// The component library on the calling thread for as long as the object lives. Uninitialises
// only what it initialised itself.
class ComInitialization {
public:
    explicit ComInitialization(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
    ~ComInitialization() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    // Whether the library can be used here: initialised now, or earlier in another apartment
    // model (the thread keeps that one, which serves as well).
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

// Memory the component library allocated for the caller, freed with CoTaskMemFree.
template <typename T>
class CoTaskMemory {
public:
    explicit CoTaskMemory(T* memory = nullptr) : memory_(memory) {}
    ~CoTaskMemory() { CoTaskMemFree(memory_); }
    CoTaskMemory(const CoTaskMemory&) = delete;
    CoTaskMemory& operator=(const CoTaskMemory&) = delete;
    T* get() const { return memory_; }
    explicit operator bool() const { return memory_ != nullptr; }

private:
    T* memory_;
};
