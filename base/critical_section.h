#pragma once
// A lock for data that more than one thread of this process touches. A critical section, not a
// slim reader/writer lock: the installer also runs on Windows XP, which has no SRW locks, and
// the data it guards is held only for a list look-up.
#include <windows.h>

// Owns the critical section from construction to destruction (DeleteCriticalSection).
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    CRITICAL_SECTION* get() { return &section_; }

private:
    CRITICAL_SECTION section_;
};

// Holds a critical section for the scope it lives in (LeaveCriticalSection).
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section.get()) {
        EnterCriticalSection(section_);
    }
    ~CriticalSectionLock() { LeaveCriticalSection(section_); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION* section_;
};
