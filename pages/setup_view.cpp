#include "pages/setup_view.h"

#include "engine/install_host.h"
#include "pages/main_wnd.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/progress.h"
#include "ui/text.h"

static const int kStatusTextId = 301;
static const int kLabelTextId = 302;
static const int kProgressBarId = 303;
// The copy step announces every file it copies: thousands of texts a second for a client of
// small files. Painting the window (and telling a screen reader) for each would hold the worker,
// whose next text waits for the paint, for longer than the copy itself; nobody reads a line
// that changes more often than this anyway. The line still takes each text as it arrives.
static const DWORD kStatusRefreshMs = 250;

CSetupView::CSetupView(CMainWnd* ownerWindow) : owner(ownerWindow), installStarted(0) {}

CSetupView::~CSetupView() { Release(); }

int CSetupView::OnCreate() {
    if (!window) return 0;
    // Nothing may close the window while the steps run.
    if (owner) owner->HideCloseButton();

    MakeLook();
    ProgressStyle bar;
    BarStyle(bar);
    CreatePageControl(progressBar, this, kProgressBarId, layout::kProgressBar, bar);
    if (progressBar) progressBar->SetAccessName(kProgressBarName);
    TextStyle label;
    LabelStyle(label, kProgressLabelText);
    CreatePageControl(labelText, this, kLabelTextId, layout::kProgressLabel, label);
    LabelStyle(label, nullptr);
    label.refreshIntervalMs = kStatusRefreshMs;
    CreatePageControl(statusText, this, kStatusTextId, layout::kStatusText, label);

    StartInstallation();
    return 1;
}

void CSetupView::MakeLook() {
    const UIScale scale = PageScale(this);
    font.attach(CreatePageFont(scale, 18, 15));
    panel.Create(scale);
    LoadPageImage(scale, IDR_PNG_PROGRESS_TRACK, &trackImage);
    LoadPageImage(scale, IDR_PNG_PROGRESS_FILL, &fillImage);
}

void CSetupView::BarStyle(ProgressStyle& bar) {
    const UIScale scale = PageScale(this);
    bar.lowTextColor = 0x5A5A5A;
    bar.highTextColor = 0xFFFFFF;
    bar.font = ScaledStockFont(scale, ANSI_VAR_FONT, &barFont);
    bar.fillInsetX = scale.Px(1);
    bar.fillInsetY = scale.Px(1);
    bar.fillImage = fillImage.get();
    bar.trackImage = trackImage.get();
}

void CSetupView::LabelStyle(TextStyle& label, const wchar_t* text) {
    label.text.Assign(text);
    SetTextLook(label, 0x5A5A5A, static_cast<HFONT>(font.get()));
}

int CSetupView::OnScaleChanged() {
    MakeLook();
    ProgressStyle bar;
    BarStyle(bar);
    RescalePageControl(progressBar, layout::kProgressBar, bar);
    TextStyle label;
    LabelStyle(label, kProgressLabelText);
    RescalePageControl(labelText, layout::kProgressLabel, label);
    LabelStyle(label, statusText ? statusText->GetText() : nullptr);
    label.refreshIntervalMs = kStatusRefreshMs;
    RescalePageControl(statusText, layout::kStatusText, label);
    return 1;
}

void CSetupView::StartInstallation() {
    if (!owner || !window) return;
    InstallOptions options = {};
    if (!owner->GetInstallOptions(&options)) return;
    // The worker copies the options before StartInstall returns.
    StartRecord record = {&options, owner->GetHandle()};
    installStarted = StartInstall(&record) ? 1 : 0;
}

int CSetupView::ShowStatusText(const wchar_t* text) {
    return statusText ? statusText->SetText(text) : 0;
}

int CSetupView::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    return panel.Paint(graphics, x, y, width, height);
}

int CSetupView::OnDestroy() {
    Release();
    return 1;
}

void CSetupView::Release() {
    ownedControls.DestroyAll();
    trackImage.reset();
    fillImage.reset();
    panel.Release();
    font.reset();
    barFont.reset();
}
