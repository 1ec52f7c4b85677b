// CUIWindow's thin operations on its native window, and the default message handlers. Every
// operation does nothing and returns 0 while there is no native window.
#include "ui/window.h"

int CUIWindow::Activate(HWND* previous) {
    if (!hwnd) return 0;
    HWND before = ::SetActiveWindow(hwnd);
    if (previous) *previous = before;
    return 1;
}

int CUIWindow::IsActive() { return hwnd && ::GetActiveWindow() == hwnd; }

int CUIWindow::Show() { return hwnd ? ::ShowWindow(hwnd, SW_SHOW) : 0; }
int CUIWindow::IsVisible() { return hwnd ? ::IsWindowVisible(hwnd) : 0; }
int CUIWindow::Hide() { return hwnd ? ::ShowWindow(hwnd, SW_HIDE) : 0; }
int CUIWindow::IsHidden() { return hwnd ? !::IsWindowVisible(hwnd) : 0; }
int CUIWindow::Maximize() { return hwnd ? ::ShowWindow(hwnd, SW_SHOWMAXIMIZED) : 0; }
int CUIWindow::IsMaximized() { return hwnd ? ::IsZoomed(hwnd) : 0; }
int CUIWindow::Minimize() { return hwnd ? ::ShowWindow(hwnd, SW_MINIMIZE) : 0; }
int CUIWindow::IsMinimized() { return hwnd ? ::IsIconic(hwnd) : 0; }
int CUIWindow::Restore() { return hwnd ? ::ShowWindow(hwnd, SW_RESTORE) : 0; }
int CUIWindow::IsRestored() { return hwnd ? !::IsZoomed(hwnd) && !::IsIconic(hwnd) : 0; }

int CUIWindow::Enable() { return hwnd ? ::EnableWindow(hwnd, TRUE) : 0; }

int CUIWindow::IsEnabled(int* out) {
    if (!hwnd || !out) return 0;
    *out = ::IsWindowEnabled(hwnd) ? 1 : 0;
    return 1;
}

int CUIWindow::Disable() { return hwnd ? ::EnableWindow(hwnd, FALSE) : 0; }
int CUIWindow::IsDisabled() { return hwnd ? !::IsWindowEnabled(hwnd) : 0; }

int CUIWindow::SetPosition(int x, int y) {
    if (!hwnd) return 0;
    return ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CUIWindow::GetPosition(int* outX, int* outY) {
    RECT rect;
    if (!hwnd || !::GetWindowRect(hwnd, &rect)) return 0;
    if (outX) *outX = rect.left;
    if (outY) *outY = rect.top;
    return 1;
}

int CUIWindow::SetSize(int width, int height) {
    if (!hwnd) return 0;
    return ::SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CUIWindow::GetRect(int* outX, int* outY, int* outWidth, int* outHeight) {
    if (!hwnd) return 0;
    RECT rect;
    BOOL ok = parent ? ::GetClientRect(hwnd, &rect) : ::GetWindowRect(hwnd, &rect);
    if (!ok) return 0;
    if (outX) *outX = rect.left;
    if (outY) *outY = rect.top;
    if (outWidth) *outWidth = rect.right - rect.left;
    if (outHeight) *outHeight = rect.bottom - rect.top;
    return 1;
}

int CUIWindow::GetSize(int* outWidth, int* outHeight) {
    return GetRect(nullptr, nullptr, outWidth, outHeight);
}

int CUIWindow::Move(int x, int y, int width, int height) {
    return hwnd ? ::MoveWindow(hwnd, x, y, width, height, TRUE) : 0;
}

int CUIWindow::Center() {
    if (!hwnd) return 0;
    int width = 0, height = 0;
    GetSize(&width, &height);
    int areaWidth, areaHeight;
    if (parent) {
        areaWidth = 0;
        areaHeight = 0;
        parent->GetSize(&areaWidth, &areaHeight);
    } else {
        areaWidth = ::GetSystemMetrics(SM_CXSCREEN);
        areaHeight = ::GetSystemMetrics(SM_CYSCREEN);
    }
    SetPosition((areaWidth - width) / 2, (areaHeight - height) / 2);
    return 1;
}

int CUIWindow::GetClientArea(int* outX, int* outY, int* outWidth, int* outHeight) {
    RECT rect;
    if (!hwnd || !::GetClientRect(hwnd, &rect)) return 0;
    if (outX) *outX = rect.left;
    if (outY) *outY = rect.top;
    if (outWidth) *outWidth = rect.right - rect.left;
    if (outHeight) *outHeight = rect.bottom - rect.top;
    return 1;
}

int CUIWindow::SetWindowPosFlags(HWND insertAfter, UINT flags) {
    if (!hwnd) return 0;
    return ::SetWindowPos(hwnd, insertAfter, 0, 0, 0, 0, flags);
}

static const UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

int CUIWindow::PlaceBehind(CUIWindow* other) {
    if (!other) return 0;
    return SetWindowPosFlags(other->hwnd, kZOrderOnly);
}
int CUIWindow::SendToBottom() { return SetWindowPosFlags(HWND_BOTTOM, kZOrderOnly); }
int CUIWindow::BringToTop() { return SetWindowPosFlags(HWND_TOP, kZOrderOnly); }
int CUIWindow::SetTopMost() { return SetWindowPosFlags(HWND_TOPMOST, kZOrderOnly); }
int CUIWindow::ClearTopMost() { return SetWindowPosFlags(HWND_NOTOPMOST, kZOrderOnly); }

int CUIWindow::SetPlacement(CUIWindow* other, HWND insertAfter, int x, int y, int width,
                            int height, UINT flags) {
    if (!hwnd) return 0;
    return ::SetWindowPos(hwnd, other ? other->hwnd : insertAfter, x, y, width, height, flags);
}

int CUIWindow::SetText(const wchar_t* text) { return hwnd ? ::SetWindowTextW(hwnd, text) : 0; }

int CUIWindow::GetText(wchar_t* buffer, int maxChars) {
    if (!hwnd || !buffer) return 0;
    return ::GetWindowTextW(hwnd, buffer, maxChars);
}

int CUIWindow::SetWindowLong(int index, LONG value) {
    if (!hwnd) return 0;
    return ::SetWindowLongW(hwnd, index, value);
}

int CUIWindow::GetWindowLong(int index, LONG* out) {
    if (!hwnd || !out) return 0;
    *out = ::GetWindowLongW(hwnd, index);
    return 1;
}

int CUIWindow::SetWindowStyle(LONG style) { return SetWindowLong(GWL_STYLE, style); }
int CUIWindow::GetWindowStyle(LONG* out) { return GetWindowLong(GWL_STYLE, out); }
int CUIWindow::SetWindowExStyle(LONG exStyle) { return SetWindowLong(GWL_EXSTYLE, exStyle); }
int CUIWindow::GetWindowExStyle(LONG* out) { return GetWindowLong(GWL_EXSTYLE, out); }
int CUIWindow::SetId(int id) { return SetWindowLong(GWL_ID, id); }

int CUIWindow::GetId(int* out) {
    LONG id = 0;
    if (!out || !GetWindowLong(GWL_ID, &id)) return 0;
    *out = id;
    return 1;
}

int CUIWindow::SetFont(HFONT font) {
    if (!hwnd) return 0;
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    return 1;
}

int CUIWindow::GetFont(HFONT* out) {
    if (!hwnd || !out) return 0;
    *out = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return 1;
}

int CUIWindow::SetClassLong(int index, LONG value) {
    if (!hwnd) return 0;
    return static_cast<int>(::SetClassLongW(hwnd, index, value));
}

int CUIWindow::GetClassLong(int index, DWORD* out) {
    if (!hwnd || !out) return 0;
    *out = ::GetClassLongW(hwnd, index);
    return 1;
}

// Handles travel through the 32-bit class longs: this is a 32-bit program.
template <typename T>
static LONG AsLong(T handle) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(handle)); }
template <typename T>
static int ReadClassHandle(CUIWindow* window, int index, T* out) {
    DWORD value = 0;
    if (!out || !window->GetClassLong(index, &value)) return 0;
    *out = reinterpret_cast<T>(static_cast<ULONG_PTR>(value));
    return 1;
}

int CUIWindow::SetIcon(HICON icon) { return SetClassLong(GCL_HICON, AsLong(icon)); }
int CUIWindow::GetIcon(HICON* out) { return ReadClassHandle(this, GCL_HICON, out); }
int CUIWindow::SetCursor(HCURSOR cursor) { return SetClassLong(GCL_HCURSOR, AsLong(cursor)); }
int CUIWindow::GetCursor(HCURSOR* out) { return ReadClassHandle(this, GCL_HCURSOR, out); }
int CUIWindow::SetBackgroundBrush(HBRUSH brush) {
    return SetClassLong(GCL_HBRBACKGROUND, AsLong(brush));
}
int CUIWindow::GetBackgroundBrush(HBRUSH* out) {
    return ReadClassHandle(this, GCL_HBRBACKGROUND, out);
}
int CUIWindow::SetClassStyle(DWORD style) { return SetClassLong(GCL_STYLE, static_cast<LONG>(style)); }
int CUIWindow::GetClassStyle(DWORD* out) { return GetClassLong(GCL_STYLE, out); }

int CUIWindow::GetDC(HDC* out) {
    if (!hwnd || !out) return 0;
    *out = ::GetDC(hwnd);
    return *out != nullptr;
}

int CUIWindow::GetWindowDC(HDC* out) {
    if (!hwnd || !out) return 0;
    *out = ::GetWindowDC(hwnd);
    return *out != nullptr;
}

int CUIWindow::CreateCaret(HBITMAP bitmap, int width, int height) {
    return hwnd ? ::CreateCaret(hwnd, bitmap, width, height) : 0;
}
int CUIWindow::SetCaretPos(int x, int y) { return hwnd ? ::SetCaretPos(x, y) : 0; }
int CUIWindow::ShowCaret() { return hwnd ? ::ShowCaret(hwnd) : 0; }
int CUIWindow::HideCaret() { return hwnd ? ::HideCaret(hwnd) : 0; }
int CUIWindow::DestroyCaret() { return hwnd ? ::DestroyCaret() : 0; }

int CUIWindow::SetRegion(HRGN region, int redraw) {
    return hwnd ? ::SetWindowRgn(hwnd, region, redraw) : 0;
}
int CUIWindow::GetRegion(HRGN region) { return hwnd ? ::GetWindowRgn(hwnd, region) : 0; }

int CUIWindow::Flash(DWORD flags, UINT count, DWORD timeout) {
    if (!hwnd) return 0;
    FLASHWINFO info = {};
    info.cbSize = sizeof(info);
    info.hwnd = hwnd;
    info.dwFlags = flags;
    info.uCount = count;
    info.dwTimeout = timeout;
    return ::FlashWindowEx(&info);
}

HWND CUIWindow::GetHandle() { return hwnd; }

int CUIWindow::SetParentWindow(CUIWindow* window) {
    if (!hwnd) return 0;
    ::SetParent(hwnd, window ? window->hwnd : nullptr);
    parent = window;
    return 1;
}

int CUIWindow::GetParentWindow(CUIWindow** out) {
    if (!hwnd || !out) return 0;
    *out = parent;
    return 1;
}

int CUIWindow::IsNativeWindow() { return hwnd ? ::IsWindow(hwnd) : 0; }

int CUIWindow::IsChildOf(CUIWindow* window, int* out) {
    if (!hwnd || !window || !out) return 0;
    *out = ::IsChild(window->hwnd, hwnd) ? 1 : 0;
    return 1;
}

int CUIWindow::IsParentOf(CUIWindow* window, int* out) {
    if (!hwnd || !window || !out) return 0;
    *out = window->hwnd && ::GetParent(window->hwnd) == hwnd;
    return 1;
}

int CUIWindow::MinimizeNative() { return hwnd ? ::CloseWindow(hwnd) : 0; }
int CUIWindow::DestroyNativeWindow() {
    if (!hwnd) return 0;
    destroying = 1;
    if (::DestroyWindow(hwnd)) return 1;
    // Refused (another thread's window, say): the window stays as it was.
    destroying = 0;
    return 0;
}

int CUIWindow::GetClassName(wchar_t* buffer, int maxChars) {
    if (!hwnd || !buffer) return 0;
    return ::GetClassNameW(hwnd, buffer, maxChars);
}

// ---- default handlers: the platform's behaviour ------------------------------------------

#define UI_DEFAULT_HANDLER(Name, Message)                              \
    LRESULT CUIWindow::Name(WPARAM wParam, LPARAM lParam) {            \
        return ::DefWindowProcW(hwnd, Message, wParam, lParam);        \
    }

UI_DEFAULT_HANDLER(OnActivateApp, WM_ACTIVATEAPP)
UI_DEFAULT_HANDLER(OnNcCreate, WM_NCCREATE)
UI_DEFAULT_HANDLER(OnCreate, WM_CREATE)
UI_DEFAULT_HANDLER(OnNcActivate, WM_NCACTIVATE)
UI_DEFAULT_HANDLER(OnActivate, WM_ACTIVATE)
UI_DEFAULT_HANDLER(OnNcCalcSize, WM_NCCALCSIZE)
UI_DEFAULT_HANDLER(OnNcHitTest, WM_NCHITTEST)
UI_DEFAULT_HANDLER(OnSetFocus, WM_SETFOCUS)
UI_DEFAULT_HANDLER(OnKillFocus, WM_KILLFOCUS)
UI_DEFAULT_HANDLER(OnEnable, WM_ENABLE)
UI_DEFAULT_HANDLER(OnShowWindow, WM_SHOWWINDOW)
UI_DEFAULT_HANDLER(OnMove, WM_MOVE)
UI_DEFAULT_HANDLER(OnMoving, WM_MOVING)
UI_DEFAULT_HANDLER(OnSize, WM_SIZE)
UI_DEFAULT_HANDLER(OnSizing, WM_SIZING)
UI_DEFAULT_HANDLER(OnGetMinMaxInfo, WM_GETMINMAXINFO)
UI_DEFAULT_HANDLER(OnWindowPosChanged, WM_WINDOWPOSCHANGED)
UI_DEFAULT_HANDLER(OnNcPaint, WM_NCPAINT)
UI_DEFAULT_HANDLER(OnEraseBkgnd, WM_ERASEBKGND)
UI_DEFAULT_HANDLER(OnDrawItem, WM_DRAWITEM)
UI_DEFAULT_HANDLER(OnMeasureItem, WM_MEASUREITEM)
UI_DEFAULT_HANDLER(OnNcMouseHover, WM_NCMOUSEHOVER)
UI_DEFAULT_HANDLER(OnNcMouseMove, WM_NCMOUSEMOVE)
UI_DEFAULT_HANDLER(OnNcMouseLeave, WM_NCMOUSELEAVE)
UI_DEFAULT_HANDLER(OnNcLButtonDown, WM_NCLBUTTONDOWN)
UI_DEFAULT_HANDLER(OnNcLButtonUp, WM_NCLBUTTONUP)
UI_DEFAULT_HANDLER(OnNcLButtonDblClk, WM_NCLBUTTONDBLCLK)
UI_DEFAULT_HANDLER(OnNcRButtonDown, WM_NCRBUTTONDOWN)
UI_DEFAULT_HANDLER(OnNcRButtonUp, WM_NCRBUTTONUP)
UI_DEFAULT_HANDLER(OnNcRButtonDblClk, WM_NCRBUTTONDBLCLK)
UI_DEFAULT_HANDLER(OnSysChar, WM_SYSCHAR)
UI_DEFAULT_HANDLER(OnSysKeyDown, WM_SYSKEYDOWN)
UI_DEFAULT_HANDLER(OnSysKeyUp, WM_SYSKEYUP)
UI_DEFAULT_HANDLER(OnCommand, WM_COMMAND)
UI_DEFAULT_HANDLER(OnSysCommand, WM_SYSCOMMAND)
UI_DEFAULT_HANDLER(OnNotify, WM_NOTIFY)
UI_DEFAULT_HANDLER(OnHotKey, WM_HOTKEY)
UI_DEFAULT_HANDLER(OnHScroll, WM_HSCROLL)
UI_DEFAULT_HANDLER(OnVScroll, WM_VSCROLL)
UI_DEFAULT_HANDLER(OnSetCursor, WM_SETCURSOR)
UI_DEFAULT_HANDLER(OnTimer, WM_TIMER)
UI_DEFAULT_HANDLER(OnCopyData, WM_COPYDATA)
UI_DEFAULT_HANDLER(OnDropFiles, WM_DROPFILES)
UI_DEFAULT_HANDLER(OnUICustom, WM_UI_CUSTOM)
UI_DEFAULT_HANDLER(OnSetupNotify, WM_SETUP_NOTIFY)
UI_DEFAULT_HANDLER(OnNcDestroy, WM_NCDESTROY)
UI_DEFAULT_HANDLER(OnClose, WM_CLOSE)
UI_DEFAULT_HANDLER(OnDestroy, WM_DESTROY)

#undef UI_DEFAULT_HANDLER

int CUIWindow::OnMouseHover(int, int, int) { return 0; }
int CUIWindow::OnMouseMove(int, int, int) { return 0; }
int CUIWindow::OnMouseWheel(int, int, int, int) { return 0; }
int CUIWindow::OnMouseLeave() { return 0; }
int CUIWindow::OnLButtonDown(int, int, int) { return 0; }
int CUIWindow::OnLButtonUp(int, int, int) { return 0; }
int CUIWindow::OnLButtonDblClk(int, int, int) { return 0; }
int CUIWindow::OnRButtonDown(int, int, int) { return 0; }
int CUIWindow::OnRButtonUp(int, int, int) { return 0; }
int CUIWindow::OnRButtonDblClk(int, int, int) { return 0; }
int CUIWindow::OnChar(WPARAM, LPARAM) { return 0; }
int CUIWindow::OnKeyDown(WPARAM, LPARAM) { return 0; }
int CUIWindow::OnKeyUp(WPARAM, LPARAM) { return 0; }
int CUIWindow::OnPaintBackground(UIGraphics*) { return 0; }
