#pragma once
// Output of the payload tool: UTF-8 when redirected, wide text on a console, so that names
// outside the ANSI code page survive both ways.
#include <windows.h>

// printf-style, "%ls" for wide strings.
void PrintLine(const wchar_t* format, ...);
// One line on stderr, prefixed with "payload: ".
void PrintError(const wchar_t* format, ...);
