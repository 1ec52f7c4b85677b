#pragma once
// The toolkit's owned text: controls keep their captions and the edit its whole text here.
// Every change reports whether memory could be had instead of throwing, so a control can
// refuse an operation and keep its old text.
#include <stddef.h>
#include <wchar.h>

class CUIString {
public:
    CUIString() = default;
    ~CUIString();
    CUIString(const CUIString&) = delete;
    CUIString& operator=(const CUIString&) = delete;

    // Replaces the text; a null text empties it. Returns 0 (text unchanged) without memory.
    int Assign(const wchar_t* text);
    int Assign(const wchar_t* text, size_t length);
    int Assign(const CUIString& other) { return Assign(other.Get(), other.Length()); }
    // Inserts length characters at index (clamped to the end). Returns 0 without memory.
    int Insert(size_t index, const wchar_t* text, size_t length);
    // Removes up to count characters from index.
    void Erase(size_t index, size_t count);
    void Clear();

    // Never null: an empty text reads as L"".
    const wchar_t* Get() const { return data_ ? data_ : L""; }
    size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }

private:
    int Reserve(size_t capacity);

    wchar_t* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;  // characters, without the terminator
};
