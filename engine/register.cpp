#include "engine/register.h"

#include <wchar.h>

#include "base/debug_trace.h"

CISRegister::~CISRegister() { Teardown(); }

void CISRegister::Teardown() { key_.reset(); }

bool CISRegister::Keep(LONG result, const wchar_t* call, const wchar_t* subject) {
    lastResult_ = result;
    if (result == ERROR_SUCCESS) return true;
    // A missing key or value is an answer the callers expect, not a failure to trace.
    if (result != ERROR_FILE_NOT_FOUND) TraceFailedCall(call, subject, static_cast<DWORD>(result));
    return false;
}

int CISRegister::Create(HKEY root, const wchar_t* subKey, DWORD options, REGSAM access,
                        LPSECURITY_ATTRIBUTES security, DWORD* disposition) {
    if (key_) return 0;
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(root, subKey, 0, nullptr, options, access, security, &key, disposition);
    if (!Keep(result, L"RegCreateKeyExW", subKey) || !key) return 0;
    key_.attach(key);
    return 1;
}

int CISRegister::Open(HKEY root, const wchar_t* subKey, REGSAM access) {
    if (key_) return 0;
    HKEY key = nullptr;
    if (!Keep(RegOpenKeyExW(root, subKey, 0, access, &key), L"RegOpenKeyExW", subKey) || !key) return 0;
    key_.attach(key);
    return 1;
}

int CISRegister::SetValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    if (!key_) return Keep(ERROR_INVALID_HANDLE, L"RegSetValueExW", name);
    return Keep(RegSetValueExW(key_.get(), name, 0, type, static_cast<const BYTE*>(data), bytes), L"RegSetValueExW",
                name);
}

int CISRegister::QueryValue(const wchar_t* name, DWORD* type, void* data, DWORD* bytes) {
    if (!key_) return Keep(ERROR_INVALID_HANDLE, L"RegQueryValueExW", name);
    return Keep(RegQueryValueExW(key_.get(), name, nullptr, type, static_cast<BYTE*>(data), bytes),
                L"RegQueryValueExW", name);
}

int CISRegister::DeleteValue(const wchar_t* name) {
    if (!key_) return Keep(ERROR_INVALID_HANDLE, L"RegDeleteValueW", name);
    return Keep(RegDeleteValueW(key_.get(), name), L"RegDeleteValueW", name);
}

int CISRegister::Close() {
    if (!key_) return Keep(ERROR_INVALID_HANDLE, L"RegCloseKey", nullptr);
    return Keep(RegCloseKey(key_.detach()), L"RegCloseKey", nullptr);
}

int CISRegister::SetString(const wchar_t* name, const wchar_t* text) {
    if (!text) return 0;
    return SetValue(name, REG_SZ, text, static_cast<DWORD>(wcslen(text) * sizeof(wchar_t)));
}

int CISRegister::QueryString(const wchar_t* name, wchar_t* text, size_t capacity) {
    if (!text || capacity == 0) return 0;
    text[0] = L'\0';
    DWORD type = 0;
    // The whole buffer: a value of capacity - 1 characters stored with its terminator fills it.
    DWORD bytes = static_cast<DWORD>(capacity * sizeof(wchar_t));
    if (!QueryValue(name, &type, text, &bytes) || type != REG_SZ) {
        text[0] = L'\0';
        return 0;
    }
    size_t characters = bytes / sizeof(wchar_t);
    // Stored with its terminator, or without one but with room left to add it.
    if (characters > 0 && text[characters - 1] == L'\0') return 1;
    if (characters < capacity) {
        text[characters] = L'\0';
        return 1;
    }
    text[0] = L'\0';
    return 0;
}
