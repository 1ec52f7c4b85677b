#include "pages/page_kit.h"

#include <wchar.h>

#include "base/gdi_scopes.h"
#include "engine/os_version.h"
#include "engine/product.h"
#include "pages/page_texts.h"
#include "ui/draw.h"
#include "ui/png.h"

void GdiplusImageTraits::Close(UIImage* image) { Gdiplus::DllExports::GdipDisposeImage(image); }

int PageFontHeight(int largeHeight, int smallHeight, const wchar_t* osName, int applicationRuns) {
    if (!applicationRuns || !osName) return largeHeight;
    return wcscmp(osName, L"xp") == 0 ? smallHeight : largeHeight;
}

HFONT CreatePageFont(int largeHeight, int smallHeight) {
    wchar_t osName[16] = L"";
    GetOSName(osName);
    int height = PageFontHeight(largeHeight, smallHeight, osName, CurrentProductInfo() != nullptr);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x20, kPageFontFace);
}

int LoadPageImage(int id, PageImage* image) {
    if (!image) return 0;
    return LoadPngImage(GetModuleHandleW(nullptr), id, 0, image->receive()) && image->valid();
}

void PagePanel::Create() {
    borderPen.attach(CreatePen(PS_SOLID, 1, 0xCCCCCC));
    fillBrush.attach(CreateSolidBrush(0xFAFAFA));
}

void PagePanel::Release() {
    fillBrush.reset();
    borderPen.reset();
}

int PagePanel::Paint(UIGraphics* graphics, int x, int y, int width, int height) const {
    GraphicsDc dc(graphics);
    if (!dc.get()) return 0;
    SelectedObject selectedPen(dc.get(), borderPen.get());
    RECT rect = {x, y, x + width, y + height};
    if (fillBrush) FillRect(dc.get(), &rect, static_cast<HBRUSH>(fillBrush.get()));
    MoveToEx(dc.get(), x, y, nullptr);
    LineTo(dc.get(), x, y + height - 1);
    LineTo(dc.get(), x + width - 1, y + height - 1);
    LineTo(dc.get(), x + width - 1, y - 1);
    return 1;
}

void SetButtonLook(ButtonStyle& style, HFONT font, RECT textRect, UIImage* image, CUIButtonHandler* handler) {
    const COLORREF colors[kStateCount] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xA0A0A0};
    for (int state = 0; state < kStateCount; ++state) {
        style.textColors[state] = colors[state];
        style.fonts[state] = font;
        style.textRects[state] = textRect;
    }
    style.image = image;
    style.handler = handler;
}

int ControlId(CUIControl* control) {
    int id = 0;
    if (control) control->GetId(&id);
    return id;
}
