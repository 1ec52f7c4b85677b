#include "base/debug_trace.h"

#include "base/text.h"

void TraceFailedCall(const wchar_t* call, const wchar_t* subject, DWORD error) {
    wchar_t line[2 * MAX_PATH + 96];
    FormatText(line, sizeof line / sizeof line[0], L"ZephynSetup: %ls %ls: error %lu\n", call ? call : L"?",
               subject ? subject : L"", static_cast<unsigned long>(error));
    OutputDebugStringW(line);
}

void TraceNote(const wchar_t* what, const wchar_t* subject) {
    wchar_t line[2 * MAX_PATH + 96];
    FormatText(line, sizeof line / sizeof line[0], L"ZephynSetup: %ls %ls\n", what ? what : L"?",
               subject ? subject : L"");
    OutputDebugStringW(line);
}
