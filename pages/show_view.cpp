#include "pages/show_view.h"

#include "base/text.h"
#include "engine/product.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/window.h"

static const int kMinimizeButtonId = 103;
static const int kCloseButtonId = 102;
static const int kVersionTextId = 104;
static const int kBannerImageId = 101;

CShowView::CShowView(CMainWnd*) {}

CShowView::~CShowView() { Release(); }

void CShowView::MakeLook() {
    const UIScale scale = PageScale(this);
    bannerFont.attach(CreatePageFont(scale, 24, 21));
    LoadPageImage(scale, IDR_PNG_BANNER, &bannerPicture);
    LoadPageImage(scale, IDR_PNG_MINIMIZE, &minimizeStrip);
    LoadPageImage(scale, IDR_PNG_CLOSE, &closeStrip);
}

void CShowView::CaptionStyle(ButtonStyle& caption, UIImage* strip) {
    caption.handler = this;
    caption.image = strip;
}

void CShowView::VersionStyle(TextStyle& version) {
    if (const ProductInfo* product = CurrentProductInfo()) {
        wchar_t text[32];
        FormatText(text, 32, L"%ls.%ls", product->majorVersion, product->minorVersion);
        version.text.Assign(text);
    }
    SetTextLook(version, 0xFFFFFF, static_cast<HFONT>(bannerFont.get()));
}

void CShowView::PictureStyle(ImageStyle& picture) {
    picture.image = bannerPicture.get();
}

int CShowView::OnCreate() {
    MakeLook();
    ButtonStyle caption;
    CaptionStyle(caption, minimizeStrip.get());
    CreatePageControl(minimizeButton, this, kMinimizeButtonId, layout::kMinimizeButton, caption);
    CaptionStyle(caption, closeStrip.get());
    CreatePageControl(closeButton, this, kCloseButtonId, layout::kCloseButton, caption);
    // Icons without captions; like a framed window's own caption buttons, Tab passes them by
    // (Esc closes).
    if (minimizeButton) {
        minimizeButton->SetAccessName(kMinimizeButtonName);
        minimizeButton->SetTabStop(0);
    }
    if (closeButton) {
        closeButton->SetAccessName(kCloseButtonName);
        closeButton->SetTabStop(0);
    }

    if (CurrentProductInfo()) {
        TextStyle version;
        VersionStyle(version);
        CreatePageControl(versionText, this, kVersionTextId, layout::kVersionText, version);
    }

    // Made last, so painted first: the buttons and the version lie on the picture.
    ImageStyle picture;
    PictureStyle(picture);
    CreatePageControl(bannerImage, this, kBannerImageId, layout::kBannerImage, picture);
    return 1;
}

int CShowView::OnScaleChanged() {
    MakeLook();
    // The minimise button keeps the place it has while the close button is hidden.
    int alone = 0;
    if (closeButton) closeButton->IsHidden(&alone);
    ButtonStyle caption;
    CaptionStyle(caption, minimizeStrip.get());
    RescalePageControl(minimizeButton, alone ? MinimizeAlonePlace() : layout::kMinimizeButton, caption);
    CaptionStyle(caption, closeStrip.get());
    RescalePageControl(closeButton, layout::kCloseButton, caption);
    TextStyle version;
    VersionStyle(version);
    RescalePageControl(versionText, layout::kVersionText, version);
    ImageStyle picture;
    PictureStyle(picture);
    RescalePageControl(bannerImage, layout::kBannerImage, picture);
    return 1;
}

int CShowView::OnDestroy() {
    Release();
    return 1;
}

void CShowView::Release() {
    ownedControls.DestroyAll();
    bannerPicture.reset();
    minimizeStrip.reset();
    closeStrip.reset();
    bannerFont.reset();
}

int CShowView::OnClick(CUIControl* control) {
    if (!window) return 0;
    switch (ControlId(control)) {
    case kCloseButtonId:
        window->DestroyNativeWindow();
        return 1;
    case kMinimizeButtonId:
        window->Minimize();
        return 1;
    default:
        return 0;
    }
}

int CShowView::OnKeyDown(WPARAM wParam, LPARAM) {
    if (wParam != VK_ESCAPE || !closeButton || !closeButton->TakesInput()) return 0;
    return closeButton->DoDefaultAction();
}
