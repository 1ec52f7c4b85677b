#pragma once
// A message-only window that records what the worker and the monitor report, in the order the
// window receives it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct Report {
    WPARAM code;        // WM_SETUP_NOTIFY code; 0 for a WM_COPYDATA text
    LPARAM value;       // the code-4 value, sign-extended
    std::wstring text;  // codes 3 and WM_COPYDATA
};

class NotifyRecorder {
public:
    static const DWORD kGuardMs = 60000;

    NotifyRecorder();
    ~NotifyRecorder();
    HWND window() const { return window_; }

    // Handles every message already queued.
    void Drain();
    // Pumps until done says so, asking it after each round of messages; false when it did not
    // within guardMs (a generous guard against a hang, not a speed check).
    bool PumpUntil(const std::function<bool()>& done, DWORD guardMs = kGuardMs);
    // Pumps until a report with this code arrived.
    bool PumpUntilCode(WPARAM code);

    const std::vector<Report>& reports() const { return reports_; }
    std::vector<int> ProgressValues() const;
    // Every report as one comparable line: "4:90", "3:text", "7".
    std::vector<std::wstring> Lines() const;
    bool HasCode(WPARAM code) const;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::vector<Report> reports_;
};
