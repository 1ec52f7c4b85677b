#include "ui/ui_string.h"

#include <new>

CUIString::~CUIString() { delete[] data_; }

int CUIString::Reserve(size_t capacity) {
    if (capacity <= capacity_ && data_) return 1;
    size_t grown = capacity_ * 2;
    if (grown < capacity) grown = capacity;
    if (grown < 15) grown = 15;
    wchar_t* fresh = new (std::nothrow) wchar_t[grown + 1];
    if (!fresh) return 0;
    if (data_) wmemcpy(fresh, data_, length_);
    fresh[length_] = L'\0';
    delete[] data_;
    data_ = fresh;
    capacity_ = grown;
    return 1;
}

int CUIString::Assign(const wchar_t* text) { return Assign(text, text ? wcslen(text) : 0); }

int CUIString::Assign(const wchar_t* text, size_t length) {
    if (!text || !length) {
        Clear();
        return 1;
    }
    // A piece of our own text is never longer than it: it fits without moving the buffer.
    bool own = text >= Get() && text < Get() + length_;
    if (!own && !Reserve(length)) return 0;
    wmemmove(data_, text, length);
    data_[length] = L'\0';
    length_ = length;
    return 1;
}

int CUIString::Insert(size_t index, const wchar_t* text, size_t length) {
    if (!text || !length) return 1;
    if (index > length_) index = length_;
    if (text >= Get() && text < Get() + length_) {
        // Inserting a piece of ourselves: copy it first, the buffer may move.
        CUIString piece;
        if (!piece.Assign(text, length)) return 0;
        return Insert(index, piece.Get(), length);
    }
    if (!Reserve(length_ + length)) return 0;
    wmemmove(data_ + index + length, data_ + index, length_ - index + 1);
    wmemcpy(data_ + index, text, length);
    length_ += length;
    return 1;
}

void CUIString::Erase(size_t index, size_t count) {
    if (index >= length_ || !count) return;
    if (count > length_ - index) count = length_ - index;
    wmemmove(data_ + index, data_ + index + count, length_ - index - count + 1);
    length_ -= count;
}

void CUIString::Clear() {
    length_ = 0;
    if (data_) data_[0] = L'\0';
}
