#include "tools/console.h"

void PrintLine(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    WriteConsoleLine(false, L"", format, args);
    va_end(args);
}

void PrintError(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    WriteConsoleLine(true, L"payload: ", format, args);
    va_end(args);
}
