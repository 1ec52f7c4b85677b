#include "engine/installed_items.h"

#include <new>

namespace {

int CompareOrdinal(const wchar_t* a, const wchar_t* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    unsigned short left = static_cast<unsigned short>(*a);
    unsigned short right = static_cast<unsigned short>(*b);
    return left < right ? -1 : left > right ? 1 : 0;
}

CInstalledItems g_installedItems;
bool g_recordingDone = false;

}  // namespace

CInstalledItems::~CInstalledItems() {
    for (size_t i = 0; i < count_; ++i) delete[] entries_[i].name;
    delete[] entries_;
}

size_t CInstalledItems::Position(const wchar_t* name, bool* found) const {
    size_t low = 0;
    size_t high = count_;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        int order = CompareOrdinal(entries_[middle].name, name);
        if (order == 0) {
            *found = true;
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    *found = false;
    return low;
}

bool CInstalledItems::Grow() {
    size_t capacity = capacity_ ? capacity_ * 2 : 64;
    Entry* entries = new (std::nothrow) Entry[capacity];
    if (!entries) return false;
    for (size_t i = 0; i < count_; ++i) entries[i] = entries_[i];
    delete[] entries_;
    entries_ = entries;
    capacity_ = capacity;
    return true;
}

int CInstalledItems::Insert(const wchar_t* name, int kind) {
    if (!name) return 0;
    bool found = false;
    size_t at = Position(name, &found);
    if (found) return 1;
    if (count_ == capacity_ && !Grow()) return 0;
    size_t length = wcslen(name);
    wchar_t* copy = new (std::nothrow) wchar_t[length + 1];
    if (!copy) return 0;
    wmemcpy(copy, name, length + 1);
    for (size_t i = count_; i > at; --i) entries_[i] = entries_[i - 1];
    entries_[at] = Entry{copy, kind};
    ++count_;
    return 1;
}

int CInstalledItems::Find(const wchar_t* name) const {
    if (!name) return -1;
    bool found = false;
    size_t at = Position(name, &found);
    return found ? entries_[at].kind : -1;
}

CInstalledItems& InstalledItems() { return g_installedItems; }

bool RecordingDone() { return g_recordingDone; }
void SetRecordingDone() { g_recordingDone = true; }
