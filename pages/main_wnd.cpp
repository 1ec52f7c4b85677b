#include "pages/main_wnd.h"

#include "engine/notify.h"
#include "engine/removal.h"

// SC_MOVE with the caption hit code: the system moves the window while the button is held.
static const WPARAM kDragWindowCommand = 0xF012;

CMainWnd::CMainWnd()
    : installOptions(), bannerPage(nullptr), errorStrip(nullptr), inputPage(nullptr),
      progressPage(nullptr), finishPage(nullptr) {}

CMainWnd::~CMainWnd() = default;

LRESULT CMainWnd::OnCreate(WPARAM, LPARAM) { return 0; }

LRESULT CMainWnd::OnCopyData(WPARAM, LPARAM) { return 0; }

LRESULT CMainWnd::OnSetupNotify(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kNotifyUninstallDone:
    case kNotifyUninstallDone2:
        SignalRemovalEvent();
        break;
    case kNotifyStatusText:
        // The posted copy belongs to this message: take it, then release it.
        if (lParam) {
            const wchar_t* text = PostedStatusText(lParam);
            (void)text;
            ReleasePostedStatusText(lParam);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainWnd::OnDestroy(WPARAM, LPARAM) {
    PostQuitMessage(0);
    return 0;
}

int CMainWnd::OnLButtonDown(int, int, int) {
    SendMessageW(hwnd, WM_SYSCOMMAND, kDragWindowCommand, 0);
    return 1;
}
