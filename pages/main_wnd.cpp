#include "pages/main_wnd.h"

#include <new>

#include "base/text.h"
#include "engine/notify.h"
#include "engine/removal.h"
#include "pages/end_view.h"
#include "pages/error_view.h"
#include "pages/input_view.h"
#include "pages/page_kit.h"
#include "ui/view.h"
#include "pages/setup_view.h"
#include "pages/show_view.h"
#include "ui/button.h"
#include "ui/progress.h"

// A move as if the caption were dragged: the system moves the window while the button is held.
static const WPARAM kDragWindowCommand = SC_MOVE | HTCAPTION;
// A status text longer than this is cut; the page shows one line of 340 pixels anyway.
static const size_t kStatusTextCapacity = 1024;

CMainWnd::CMainWnd() : installOptions(), installing(0) {}

CMainWnd::~CMainWnd() {
    // The order the pages were always deleted in, which the member order does not give.
    finishPage.reset();
    progressPage.reset();
    inputPage.reset();
    errorStrip.reset();
    bannerPage.reset();
}

// Constructs page into field and attaches it to window, which the page reports to; a page that
// cannot be made stays absent.
template <typename Page>
static int MakePage(std::unique_ptr<Page>& field, CMainWnd* window, int id, int visible, const LayoutRect& place) {
    if (field) return 0;
    // In the field before it is created: a page being created may already ask the window for it.
    field.reset(new (std::nothrow) Page(window));
    if (!field) return 0;
    const LayoutRect at = ScaleLayout(window->Scale(), place);
    if (!field->Create(window, id, visible, 0, 0, at.x, at.y, at.width, at.height)) {
        field.reset();
        return 0;
    }
    return 1;
}

LRESULT CMainWnd::OnCreate(WPARAM, LPARAM) {
    // Made at the 96-DPI size: the window's DPI is known only now.
    SetLayoutHeight(layout::kChoosingHeight);
    // Pages go to the front of the window's list: the strip, made first, is painted last, on
    // top of the bottom of the grown input page.
    CreateErrorStrip();
    CreateInputPage();
    CreateBannerPage();
    return 0;
}

int CMainWnd::CreateBannerPage() {
    return MakePage(bannerPage, this, kBannerPageId, 1, layout::kBannerPage);
}

int CMainWnd::CreateErrorStrip() {
    return MakePage(errorStrip, this, kErrorStripId, 0, layout::kErrorStrip);
}

int CMainWnd::CreateInputPage() {
    return MakePage(inputPage, this, kInputPageId, 1, layout::kInputPage);
}

int CMainWnd::CreateProgressPage() {
    if (progressPage) return 0;
    SetLayoutHeight(layout::kInstallingHeight);
    if (!MakePage(progressPage, this, kProgressPageId, 1, layout::kProgressPage)) return 0;
    installing = progressPage->InstallStarted();
    // A worker that could not start will never report: give the user the way out back.
    if (!installing) RestoreCloseButton();
    return 1;
}

int CMainWnd::CreateFinishPage() {
    if (finishPage) return 0;
    SetLayoutHeight(layout::kInstallingHeight);
    return MakePage(finishPage, this, kFinishPageId, 1, layout::kFinishPage);
}

int CMainWnd::DestroyErrorStrip() { return DestroyPageControl(errorStrip); }

int CMainWnd::DestroyInputPage() { return DestroyPageControl(inputPage); }

int CMainWnd::ShowErrorStrip() {
    if (!errorStrip) return 0;
    errorStrip->Show();
    if (inputPage) {
        const LayoutRect grown = ScaleLayout(scale_, InputPagePlace());
        inputPage->SetSize(grown.width, grown.height);
    }
    SetLayoutHeight(layout::kChoosingErrorHeight);
    return 1;
}

int CMainWnd::HideErrorStrip() {
    if (!errorStrip) return 0;
    SetLayoutHeight(layout::kChoosingHeight);
    errorStrip->Hide();
    if (inputPage) {
        const LayoutRect normal = ScaleLayout(scale_, InputPagePlace());
        inputPage->SetSize(normal.width, normal.height);
    }
    return 1;
}

void CMainWnd::SetLayoutHeight(int height) {
    layoutHeight_ = height;
    const LayoutRect size = ScaleLayout(scale_, LayoutRect{0, 0, layout::kWindowWidth, height});
    int width = 0, currentHeight = 0;
    // At 96 DPI the size the window was made with is left alone, as it always was.
    if (GetSize(&width, &currentHeight) && width == size.width && currentHeight == size.height) return;
    SetSize(size.width, size.height);
}

LayoutRect CMainWnd::InputPagePlace() const {
    LayoutRect place = layout::kInputPage;
    if (errorStrip && errorStrip->IsShown()) place.height = layout::kInputPageErrorHeight;
    return place;
}

LRESULT CMainWnd::OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam) {
    SIZE* size = reinterpret_cast<SIZE*>(lParam);
    if (!size) return FALSE;
    // The layout at the new DPI, not the current size scaled, which rounds differently.
    UIScale next;
    next.dpi = SaneDpi(LOWORD(wParam));
    const LayoutRect window = ScaleLayout(next, LayoutRect{0, 0, layout::kWindowWidth, layoutHeight_});
    size->cx = window.width;
    size->cy = window.height;
    return TRUE;
}

LRESULT CMainWnd::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The pages are placed first, so that each lays its controls out in its new rectangle.
    UIScale next;
    next.dpi = SaneDpi(HIWORD(wParam));
    struct Placed {
        CUIView* page;
        LayoutRect place;
    };
    const Placed pages[] = {
        {bannerPage.get(), layout::kBannerPage},   {errorStrip.get(), layout::kErrorStrip},
        {inputPage.get(), InputPagePlace()},       {progressPage.get(), layout::kProgressPage},
        {finishPage.get(), layout::kFinishPage},
    };
    for (const Placed& placed : pages) {
        if (!placed.page) continue;
        const LayoutRect at = ScaleLayout(next, placed.place);
        placed.page->Place(at.x, at.y, at.width, at.height);
    }
    CUIWindow::OnDpiChanged(wParam, lParam);
    // Whatever the platform suggested, the window is as large as its layout.
    SetLayoutHeight(layoutHeight_);
    return 0;
}

int CMainWnd::StoreInstallOptions(const InstallOptions& options) {
    if (IsEmptyText(options.installDir)) return 0;
    CopyInstallOptions(options, &installOptions);
    return 1;
}

int CMainWnd::GetInstallOptions(InstallOptions* options) {
    if (!options || IsEmptyText(installOptions.installDir)) return 0;
    *options = installOptions;
    return 1;
}

void CMainWnd::SetStatusText(const wchar_t* text) {
    if (progressPage) progressPage->ShowStatusText(text);
}

void CMainWnd::SetProgress(short value) {
    if (!progressPage || !progressPage->GetProgressBar()) return;
    // The bar shows a percentage: nothing outside 0 to 100 is drawn as such.
    if (value < 0) value = 0;
    if (value > 100) value = 100;
    progressPage->GetProgressBar()->SetPos(static_cast<unsigned>(value));
}

void CMainWnd::HideCloseButton() {
    if (!bannerPage || !bannerPage->GetCloseButton() || !bannerPage->GetMinimizeButton()) return;
    const LayoutRect alone = ScaleLayout(scale_, MinimizeAlonePlace());
    if (bannerPage->GetMinimizeButton()->SetPosition(alone.x, alone.y))
        bannerPage->GetCloseButton()->Hide();
}

void CMainWnd::RestoreCloseButton() {
    if (!bannerPage || !bannerPage->GetCloseButton() || !bannerPage->GetMinimizeButton()) return;
    const LayoutRect normal = ScaleLayout(scale_, layout::kMinimizeButton);
    if (bannerPage->GetMinimizeButton()->SetPosition(normal.x, normal.y))
        bannerPage->GetCloseButton()->Show();
}

void CMainWnd::ShowFinishPage() {
    CreateFinishPage();
    DestroyPageControl(progressPage);
    RestoreCloseButton();
}

void CMainWnd::DestroyAllPages() {
    DestroyPageControl(finishPage);
    DestroyPageControl(progressPage);
    DestroyPageControl(inputPage);
    DestroyPageControl(bannerPage);
    DestroyPageControl(errorStrip);
}

LRESULT CMainWnd::OnCopyData(WPARAM, LPARAM lParam) {
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || !data->lpData) return 0;
    // Read no further than the data that came with the message, terminated or not.
    const wchar_t* text = static_cast<const wchar_t*>(data->lpData);
    size_t available = data->cbData / sizeof(wchar_t);
    // Room for the characters sent and a terminator, within the buffer.
    size_t capacity = available < kStatusTextCapacity ? available + 1 : kStatusTextCapacity;
    wchar_t copy[kStatusTextCapacity];
    CopyText(copy, capacity, text);
    SetStatusText(copy);
    return 0;
}

LRESULT CMainWnd::OnSetupNotify(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kNotifyUninstallDone:
    case kNotifyUninstallDoneAlso:
        SignalRemovalEvent();
        break;
    case kNotifyStatusText:
        // The posted copy belongs to this message: show it, then release it. Code 3 can come
        // from anyone; a value the worker did not post is no text and must not blank the line,
        // which may hold the failure text the user has to see.
        if (const wchar_t* text = PostedStatusText(lParam)) {
            SetStatusText(text);
            ReleasePostedStatusText(lParam);
        }
        break;
    case kNotifyProgress:
        SetProgress(static_cast<short>(lParam & 0xFFFF));
        break;
    case kNotifyStepFailed:
    case kNotifyFailure:
        installing = 0;
        RestoreCloseButton();
        break;
    case kNotifyHideCloseButton:
        HideCloseButton();
        break;
    case kNotifySuccess:
        installing = 0;
        ShowFinishPage();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainWnd::OnClose(WPARAM, LPARAM) {
    if (installing) return 0;
    // Through the toolkit rather than the platform's default, so that the WM_DESTROY that
    // follows is known for the real one, even when the close was sent from another program.
    DestroyNativeWindow();
    return 0;
}

LRESULT CMainWnd::OnDestroy(WPARAM, LPARAM) {
    // A WM_DESTROY sent or posted by somebody while the window stays is only a message:
    // tearing the pages down for it would leave a dead window, and ending the message loop
    // would end the process under a running worker.
    if (!IsBeingDestroyed()) return 0;
    DestroyAllPages();
    PostQuitMessage(0);
    return 0;
}

int CMainWnd::OnLButtonDown(int, int, int) {
    SendMessageW(hwnd, WM_SYSCOMMAND, kDragWindowCommand, 0);
    return 1;
}
