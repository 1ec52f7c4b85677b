#include "app/setup_app.h"

#include <new>

#include "app/app_texts.h"
#include "app/product_loader.h"
#include "base/text.h"
#include "pages/layout.h"
#include "pages/main_wnd.h"
#include "res/resource_ids.h"

CSetupApp* g_pSetupApp = nullptr;

namespace {

const DWORD kWindowStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Waits for thread to end while still answering messages sent to this thread's windows, so a
// worker in the middle of sending a status text cannot block us both.
void WaitAnsweringSends(HANDLE thread) {
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

CSetupApp::CSetupApp() : productInfo(), installSteps(&DefaultInstallSteps()) {
    SetCurrentProductInfo(&productInfo);
    SetCurrentInstallHost(this);
}

CSetupApp::~CSetupApp() {
    ReleaseWindow();
    StopWorker();
    setupThread.reset();
    if (CurrentProductInfo() == &productInfo) SetCurrentProductInfo(nullptr);
    if (CurrentInstallHost() == this) SetCurrentInstallHost(nullptr);
}

void CSetupApp::ReleaseWindow() {
    mainWindow = nullptr;
    mainWnd.reset();
}

void CSetupApp::StopWorker() {
    HANDLE thread = nullptr;
    if (!setupThread || !setupThread->QueryHandle(&thread)) return;
    setupThread->RequestStop();
    WaitAnsweringSends(thread);
}

int CSetupApp::InitInstance(HINSTANCE givenInstance, wchar_t**, int, int) {
    if (!LoadProductInfo(givenInstance, &productInfo)) return 0;
    mainWnd.reset(new (std::nothrow) CMainWnd());
    if (!mainWnd) return 0;
    mainWindow = mainWnd.get();
    icon.attach(LoadIconW(givenInstance, MAKEINTRESOURCEW(IDI_APP_ICON)));
    if (!icon) {
        ReleaseWindow();
        return 0;
    }
    wchar_t title[MAX_PATH];
    FormatText(title, MAX_PATH, kWindowTitleFormat, productInfo.productName);
    if (!mainWnd->Create(nullptr, nullptr, title, 0, 0, layout::kWindowWidth, layout::kChoosingHeight, kWindowStyle, 0, icon.get(),
                         icon.get(), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), nullptr)) {
        icon.reset();
        ReleaseWindow();
        return 0;
    }
    mainWnd->Center();
    mainWnd->Show();
    return 1;
}

int CSetupApp::ExitInstance(HINSTANCE, wchar_t**, int, int) {
    bool complete = mainWnd && icon;
    ReleaseWindow();
    icon.reset();
    StopWorker();
    productInfo = ProductInfo();
    return complete ? 1 : 0;
}

int CSetupApp::StartInstall(const StartRecord* record) {
    if (setupThread) return 0;
    setupThread.reset(new (std::nothrow) CSetupThread(*installSteps));
    if (!setupThread) return 0;
    if (!setupThread->Start(const_cast<StartRecord*>(record))) {
        setupThread.reset();
        return 0;
    }
    return 1;
}
