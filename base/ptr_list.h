#pragma once
// A small ordered list of plain pointers that owns none of them, for the toolkit's pages and
// controls and the engine's posted texts. New entries go to the front: the toolkit's walks go
// from the front, so the newest entry is offered input first. Nothing throws: growing reports
// a lack of memory instead.
#include <stddef.h>
#include <string.h>

#include <new>

template <typename T>
class CPtrList {
public:
    CPtrList() = default;
    ~CPtrList() { delete[] begin_; }
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    size_t Size() const { return static_cast<size_t>(end_ - begin_); }
    T* At(size_t index) const { return begin_[index]; }

    // Returns 0 without memory.
    int InsertFront(T* item) {
        if (end_ == capacity_) {
            size_t size = Size();
            size_t grown = size ? size * 2 : 4;
            T** fresh = new (std::nothrow) T*[grown];
            if (!fresh) return 0;
            if (size) memcpy(fresh, begin_, size * sizeof(T*));
            delete[] begin_;
            begin_ = fresh;
            end_ = fresh + size;
            capacity_ = fresh + grown;
        }
        memmove(begin_ + 1, begin_, Size() * sizeof(T*));
        begin_[0] = item;
        ++end_;
        return 1;
    }

    // Removes the first entry equal to item, keeping the order of the others.
    int Remove(const T* item) {
        for (T** at = begin_; at != end_; ++at) {
            if (*at != item) continue;
            memmove(at, at + 1, static_cast<size_t>(end_ - at - 1) * sizeof(T*));
            --end_;
            return 1;
        }
        return 0;
    }

    int Contains(const T* item) const {
        for (T** at = begin_; at != end_; ++at)
            if (*at == item) return 1;
        return 0;
    }

    // Empties the list but keeps its storage.
    void Clear() { end_ = begin_; }

private:
    T** begin_ = nullptr;
    T** end_ = nullptr;
    T** capacity_ = nullptr;
};
