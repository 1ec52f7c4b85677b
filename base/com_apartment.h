#pragma once
// The calling thread's membership of a single-threaded component apartment, entered on demand
// and left when the scope ends (on the same thread). Entering again while inside does nothing.
#include <objbase.h>

class ComApartment {
public:
    ComApartment() = default;
    ~ComApartment() { Leave(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Non-zero once the thread is inside; a thread already in another kind of apartment is
    // refused, with the platform's code kept in error().
    int Enter() {
        if (entered_) return 1;
        HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        error_ = result;
        entered_ = SUCCEEDED(result);
        return entered_;
    }
    void Leave() {
        if (entered_) ::CoUninitialize();
        entered_ = 0;
    }
    HRESULT error() const { return error_; }

private:
    int entered_ = 0;
    HRESULT error_ = S_OK;
};
