#include "notify_recorder.h"

#include "engine/notify.h"

namespace {
const wchar_t kClassName[] = L"ZephynNotifyRecorder";
}  // namespace

NotifyRecorder::NotifyRecorder() {
    WNDCLASSEXW windowClass = {sizeof(windowClass)};
    windowClass.lpfnWndProc = &NotifyRecorder::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);  // already registered by an earlier recorder is fine
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
}

NotifyRecorder::~NotifyRecorder() {
    Drain();
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK NotifyRecorder::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NotifyRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_SETUP_NOTIFY) {
        Report report = {wParam, 0, L""};
        if (wParam == kNotifyProgress) report.value = static_cast<short>(LOWORD(lParam));
        if (wParam == kNotifyStatusText && lParam) {
            const wchar_t* text = PostedStatusText(lParam);
            report.text = text ? text : L"(not a posted text)";
            ReleasePostedStatusText(lParam);
        }
        self->reports_.push_back(report);
        return 0;
    }
    if (self && message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        self->reports_.push_back({0, 0, static_cast<const wchar_t*>(data->lpData)});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void NotifyRecorder::Drain() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

bool NotifyRecorder::PumpUntil(const std::function<bool()>& done, DWORD guardMs) {
    DWORD start = GetTickCount();
    for (Drain(); !done(); Drain()) {
        if (GetTickCount() - start > guardMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    return true;
}

bool NotifyRecorder::PumpUntilCode(WPARAM code) {
    return PumpUntil([this, code] { return HasCode(code); });
}

std::vector<int> NotifyRecorder::ProgressValues() const {
    std::vector<int> values;
    for (const Report& report : reports_)
        if (report.code == kNotifyProgress) values.push_back(static_cast<int>(report.value));
    return values;
}

std::vector<std::wstring> NotifyRecorder::Lines() const {
    std::vector<std::wstring> lines;
    for (const Report& report : reports_) {
        std::wstring line = std::to_wstring(report.code);
        if (report.code == kNotifyProgress) line += L":" + std::to_wstring(report.value);
        if (report.code == kNotifyStatusText || report.code == 0) line += L":" + report.text;
        lines.push_back(line);
    }
    return lines;
}

bool NotifyRecorder::HasCode(WPARAM code) const {
    for (const Report& report : reports_)
        if (report.code == code) return true;
    return false;
}
