#include "pages/end_view.h"

#include "engine/client_launch.h"
#include "pages/main_wnd.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/button.h"

static const int kFinishButtonId = 401;

CEndView::CEndView(CMainWnd* ownerWindow) : owner(ownerWindow) {}

CEndView::~CEndView() { Release(); }

int CEndView::OnCreate() {
    if (owner) owner->RestoreCloseButton();
    MakeLook();
    ButtonStyle finish;
    FinishStyle(finish);
    CreatePageControl(finishButton, this, kFinishButtonId, layout::kFinishButton, finish);
    return 1;
}

void CEndView::MakeLook() {
    const UIScale scale = PageScale(this);
    pageFont.attach(CreatePageFont(scale, 24, 21));
    panel.Create(scale);
    LoadPageImage(scale, IDR_PNG_BUTTON, &buttonImage);
}

void CEndView::FinishStyle(ButtonStyle& finish) {
    finish.text.Assign(kFinishButtonText);
    // The strip's 65 x 25 frame is stretched over the 200 x 40 button.
    SetButtonLook(finish, static_cast<HFONT>(pageFont.get()), PageScale(this).Edges(RECT{57, 7, 192, 32}),
                  buttonImage.get(), this);
}

int CEndView::OnScaleChanged() {
    MakeLook();
    ButtonStyle finish;
    FinishStyle(finish);
    RescalePageControl(finishButton, layout::kFinishButton, finish);
    return 1;
}

int CEndView::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    return panel.Paint(graphics, x, y, width, height);
}

int CEndView::OnDestroy() {
    Release();
    return 1;
}

void CEndView::Release() {
    ownedControls.DestroyAll();
    buttonImage.reset();
    panel.Release();
    pageFont.reset();
}

int CEndView::OnClick(CUIControl* control) {
    if (ControlId(control) != kFinishButtonId) return 0;
    return Finish();
}

int CEndView::Finish() {
    if (!window) return 1;
    // Asking the desktop's shell is a call into another process, and the thread takes messages
    // while it waits: a close request among them takes this page away. The window stays.
    CUIWindow* host = window;
    InstallOptions options = {};
    if (owner) owner->GetInstallOptions(&options);
    if (options.launchOption && options.installDir[0]) LaunchClient(options.installDir);
    host->DestroyNativeWindow();
    return 1;
}
