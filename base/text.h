#pragma once
// Fixed-buffer text helpers. Every text of the installer lives in a fixed array; these never
// write past the capacity and always leave the buffer terminated.
//
// Format strings: always write "%ls" for a wide string argument. The C runtime MinGW links
// may treat a bare "%s" in a wide format as a narrow string, so "%ls" is the one spelling
// that means the same everywhere.
#include <stddef.h>
#include <wchar.h>

// Copies src into dst (capacity characters including the terminator), cutting it to
// capacity - 1 characters. Returns the number of characters copied.
size_t CopyText(wchar_t* dst, size_t capacity, const wchar_t* src);

// Appends src to the text in dst, cutting at the capacity. Returns 0 when it had to cut.
int AppendText(wchar_t* dst, size_t capacity, const wchar_t* src);

// printf-style formatting into dst. Returns 1 when the whole result fitted, 0 when it was cut
// (dst then holds the cut text, still terminated).
int FormatText(wchar_t* dst, size_t capacity, const wchar_t* format, ...);

template <size_t N>
size_t CopyText(wchar_t (&dst)[N], const wchar_t* src) { return CopyText(dst, N, src); }
template <size_t N>
int AppendText(wchar_t (&dst)[N], const wchar_t* src) { return AppendText(dst, N, src); }

// True when text is null or empty.
inline bool IsEmptyText(const wchar_t* text) { return !text || !*text; }
