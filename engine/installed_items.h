#pragma once
// The items of the client program folder this install copied, by bare name, for the client's
// uninstaller (written to "itemConfigure.ini"). Touched by the worker thread only.
#include <stddef.h>
#include <wchar.h>

// An ordered map from a name to its kind (0 folder, 1 file). Names compare by their UTF-16
// code units, case-sensitively; the first kind recorded for a name stays.
class CInstalledItems {
public:
    CInstalledItems() = default;
    ~CInstalledItems();
    CInstalledItems(const CInstalledItems&) = delete;
    CInstalledItems& operator=(const CInstalledItems&) = delete;

    // 1 when name is in the map afterwards (also when it was already), 0 when memory ran out.
    int Insert(const wchar_t* name, int kind);
    size_t Count() const { return count_; }
    // Entries in order; index below Count().
    const wchar_t* NameAt(size_t index) const { return entries_[index].name; }
    int KindAt(size_t index) const { return entries_[index].kind; }
    // The kind recorded for name, or -1.
    int Find(const wchar_t* name) const;

private:
    struct Entry {
        wchar_t* name;  // owned
        int kind;
    };
    // Index of name, or where it would go; found says which.
    size_t Position(const wchar_t* name, bool* found) const;
    bool Grow();

    Entry* entries_ = nullptr;  // owned, sorted by name
    size_t count_ = 0;
    size_t capacity_ = 0;
};

// The install's one list, filled while the client program folder is copied.
CInstalledItems& InstalledItems();

// Set once the client program folder's copy has returned: later copies are not recorded.
bool RecordingDone();
void SetRecordingDone();
