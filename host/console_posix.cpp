// The payload tool's output on the build host: the text formatted as on Windows, written as
// UTF-8.
#include "tools/console.h"

#include <stdarg.h>
#include <stdio.h>
#include <wchar.h>

#include <string>

#include "core/host_path.h"

void WriteConsoleLine(bool error, const wchar_t* prefix, const wchar_t* format, va_list args) {
    // "%hs" is the Windows runtime's narrow string in a wide format; here it is "%s".
    std::wstring hostFormat = format;
    for (size_t at = hostFormat.find(L"%hs"); at != std::wstring::npos; at = hostFormat.find(L"%hs", at))
        hostFormat.erase(at + 1, 1);
    wchar_t text[2048] = {};
    int length = vswprintf(text, 2048, hostFormat.c_str(), args);
    if (length < 0) text[2047] = L'\0';
    std::string line = Utf8FromCore(prefix) + Utf8FromCore(text) + "\n";
    // Line by line, as on Windows: the build shows the packing progress while it comes.
    FILE* out = error ? stderr : stdout;
    fwrite(line.data(), 1, line.size(), out);
    fflush(out);
}
