#pragma once
// Scopes for the component library: its initialisation on a thread and the memory it hands
// out.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include "base/handles.h"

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

// A string for an automation call (SysAllocString), freed with SysFreeString.
struct ComStringTraits {
    using Type = BSTR;
    static Type Invalid() { return nullptr; }
    static void Close(Type s) { ::SysFreeString(s); }
};
using ComString = UniqueHandle<ComStringTraits>;

// A VARIANT argument for an automation call, cleared (its string freed) when the object goes.
class ComVariant {
public:
    ComVariant() { VariantInit(&value_); }
    ~ComVariant() { VariantClear(&value_); }
    ComVariant(const ComVariant&) = delete;
    ComVariant& operator=(const ComVariant&) = delete;
    void SetInt(LONG value) {
        VariantClear(&value_);
        V_VT(&value_) = VT_I4;
        V_I4(&value_) = value;
    }
    // false when the string cannot be allocated (the variant is then empty).
    bool SetText(const wchar_t* text) {
        VariantClear(&value_);
        BSTR copy = SysAllocString(text);
        if (!copy) return false;
        V_VT(&value_) = VT_BSTR;
        V_BSTR(&value_) = copy;
        return true;
    }
    // For calls that take a VARIANT by value: a view the callee does not own.
    const VARIANT& get() const { return value_; }
    VARIANT* address() { return &value_; }

private:
    VARIANT value_;
};
