#include "pages/error_view.h"

#include "pages/main_wnd.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/button.h"
#include "ui/draw.h"
#include "ui/text.h"

static const int kMessageTextId = 501;
static const int kCloseIconId = 502;

CErrorView::CErrorView(CMainWnd* ownerWindow) : owner(ownerWindow) {}

CErrorView::~CErrorView() { Release(); }

int CErrorView::OnCreate() {
    MakeLook();
    ButtonStyle icon;
    IconStyle(icon);
    CreatePageControl(closeIcon, this, kCloseIconId, layout::kStripCloseIcon, icon);
    if (closeIcon) closeIcon->SetAccessName(kCloseButtonName);
    TextStyle message;
    MessageStyle(message, nullptr);
    CreatePageControl(messageText, this, kMessageTextId, layout::kStripMessage, message);
    return 1;
}

void CErrorView::MakeLook() {
    const UIScale scale = PageScale(this);
    stripFont.attach(CreatePageFont(scale, 18, 15));
    LoadPageImage(scale, IDR_PNG_STRIP_BACK, &stripPicture);
    LoadPageImage(scale, IDR_PNG_STRIP_ICON, &iconStrip);
}

void CErrorView::IconStyle(ButtonStyle& icon) {
    icon.image = iconStrip.get();
    icon.handler = this;
}

void CErrorView::MessageStyle(TextStyle& message, const wchar_t* text) {
    message.text.Assign(text);
    SetTextLook(message, 0x5A5A5A, static_cast<HFONT>(stripFont.get()));
}

int CErrorView::OnScaleChanged() {
    MakeLook();
    ButtonStyle icon;
    IconStyle(icon);
    RescalePageControl(closeIcon, layout::kStripCloseIcon, icon);
    TextStyle message;
    MessageStyle(message, messageText ? messageText->GetText() : nullptr);
    RescalePageControl(messageText, layout::kStripMessage, message);
    return 1;
}

int CErrorView::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    // The whole picture (a plain colour, drawn larger for larger scales) over the strip.
    int pictureWidth = 0, pictureHeight = 0;
    MeasureImage(stripPicture.get(), &pictureWidth, &pictureHeight);
    DrawImagePart(graphics, stripPicture.get(), 0, 0, static_cast<float>(pictureWidth),
                  static_cast<float>(pictureHeight), static_cast<float>(x), static_cast<float>(y),
                  static_cast<float>(width), static_cast<float>(height));
    return 1;
}

int CErrorView::OnDestroy() {
    Release();
    return 1;
}

void CErrorView::Release() {
    ownedControls.DestroyAll();
    stripPicture.reset();
    iconStrip.reset();
    stripFont.reset();
}

int CErrorView::OnClick(CUIControl* control) {
    if (ControlId(control) != kCloseIconId || !owner) return 0;
    return owner->HideErrorStrip();
}

int CErrorView::SetMessage(const wchar_t* text) {
    return messageText ? messageText->SetText(text) : 0;
}
