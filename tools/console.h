#pragma once
// Output of the payload tool: UTF-8 when redirected, wide text on a console, so that names
// outside the ANSI code page survive both ways.
#include <stdarg.h>

// printf-style, "%ls" for wide strings.
void PrintLine(const wchar_t* format, ...);
// One line on stderr, prefixed with "payload: ".
void PrintError(const wchar_t* format, ...);

// The platform's half: formats one line (prefix, then format with args) and writes it with
// its line end to stderr (error) or stdout. console_win32.cpp on Windows,
// host/console_posix.cpp on the build host.
void WriteConsoleLine(bool error, const wchar_t* prefix, const wchar_t* format, va_list args);
