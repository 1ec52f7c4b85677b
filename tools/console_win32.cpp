// The payload tool's output on Windows.
#include "tools/console.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

void WriteConsoleLine(bool error, const wchar_t* prefix, const wchar_t* format, va_list args) {
    wchar_t text[2048];
    int length = _snwprintf(text, 2048, L"%ls", prefix);
    if (length < 0) length = 0;
    int n = _vsnwprintf(text + length, 2048 - length - 2, format, args);
    length = n < 0 ? 2048 - 3 : length + n;
    text[length++] = L'\n';
    text[length] = L'\0';
    HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode, written;
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, text, length, &written, nullptr);
        return;
    }
    char utf8[3 * 2048];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, nullptr, nullptr);
    if (bytes > 0) WriteFile(out, utf8, bytes, &written, nullptr);
}
