#pragma once
// CISRegister: owns at most one open registry key. Each use is a local object; whatever it
// holds is closed when it goes out of scope.
#include <windows.h>

#include "base/handles.h"

class CISRegister {
public:
    CISRegister() = default;
    virtual ~CISRegister();
    CISRegister(const CISRegister&) = delete;
    CISRegister& operator=(const CISRegister&) = delete;

    // Creates or opens root\subKey. 0 when a key is already held, or the platform refuses.
    virtual int Create(HKEY root, const wchar_t* subKey, DWORD options = 0, REGSAM access = KEY_ALL_ACCESS,
                       LPSECURITY_ATTRIBUTES security = nullptr, DWORD* disposition = nullptr);
    // Opens an existing root\subKey; the same rules.
    virtual int Open(HKEY root, const wchar_t* subKey, REGSAM access);
    // name null: the default value. 1 when a key is held and the platform takes the value.
    virtual int SetValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes);
    virtual int QueryValue(const wchar_t* name, DWORD* type, void* data, DWORD* bytes);
    virtual int DeleteValue(const wchar_t* name);
    // 1 when a key was held and closed.
    virtual int Close();

    // Closes what is held, as the destructor does.
    void Teardown();

    // What the last registry call returned (ERROR_SUCCESS, or the platform's reason for a
    // refusal); ERROR_INVALID_HANDLE when no key was held for the call.
    LONG LastResult() const { return lastResult_; }

    // A REG_SZ value stored with 2 x characters bytes, without the terminating zero.
    int SetString(const wchar_t* name, const wchar_t* text);
    // A REG_SZ value into text (capacity characters), always terminated. 0 when the value is
    // missing, of another type, or does not fit.
    int QueryString(const wchar_t* name, wchar_t* text, size_t capacity);

private:
    // Keeps result as the last one and tells a debugger when it is a failure; true on success.
    bool Keep(LONG result, const wchar_t* call, const wchar_t* subject);

    RegKey key_;  // held only when this object opened or created it
    LONG lastResult_ = ERROR_SUCCESS;
};
