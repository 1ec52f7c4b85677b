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
    stripFont.attach(CreatePageFont(18, 15));
    LoadPageImage(IDR_PNG_STRIP_BACK, &stripPicture);
    LoadPageImage(IDR_PNG_STRIP_ICON, &iconStrip);

    ButtonStyle icon;
    icon.image = iconStrip.get();
    icon.handler = this;
    CreatePageControl(closeIcon, this, kCloseIconId, layout::kStripCloseIcon, icon);
    if (closeIcon) closeIcon->SetAccessName(kCloseButtonName);

    TextStyle message;
    SetTextLook(message, 0x5A5A5A, static_cast<HFONT>(stripFont.get()));
    CreatePageControl(messageText, this, kMessageTextId, layout::kStripMessage, message);
    return 1;
}

int CErrorView::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    DrawImagePart(graphics, stripPicture.get(), 0, 0, 100, 100, static_cast<float>(x),
                  static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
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
