#include "base/text.h"

#include <stdarg.h>
#include <stdio.h>

size_t CopyText(wchar_t* dst, size_t capacity, const wchar_t* src) {
    if (!dst || capacity == 0) return 0;
    size_t n = 0;
    if (src) {
        while (n + 1 < capacity && src[n]) {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = L'\0';
    return n;
}

int AppendText(wchar_t* dst, size_t capacity, const wchar_t* src) {
    if (!dst || capacity == 0) return 0;
    size_t used = wcsnlen(dst, capacity);
    if (used >= capacity) return 0;
    size_t copied = CopyText(dst + used, capacity - used, src);
    return src == nullptr || src[copied] == L'\0';
}

int FormatText(wchar_t* dst, size_t capacity, const wchar_t* format, ...) {
    if (!dst || capacity == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(dst, capacity, format, args);
    va_end(args);
    dst[capacity - 1] = L'\0';
    return n >= 0 && static_cast<size_t>(n) < capacity;
}
