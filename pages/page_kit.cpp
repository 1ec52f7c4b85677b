#include "pages/page_kit.h"

#include <wchar.h>

#include "base/gdi_scopes.h"
#include "engine/os_version.h"
#include "engine/product.h"
#include "pages/page_texts.h"
#include "res/resource_ids.h"
#include "ui/draw.h"
#include "ui/png.h"
#include "base/platform_facts.h"

void GdiplusImageTraits::Close(UIImage* image) { Gdiplus::DllExports::GdipDisposeImage(image); }

int PageFontHeight(int largeHeight, int smallHeight, const wchar_t* osName, int applicationRuns) {
    if (!applicationRuns || !osName) return largeHeight;
    return IsWindowsXpName(osName) ? smallHeight : largeHeight;
}

HFONT CreatePageFont(const UIScale& scale, int largeHeight, int smallHeight) {
    wchar_t osName[16] = L"";
    GetOSName(osName);
    int height = PageFontHeight(largeHeight, smallHeight, osName, CurrentProductInfo() != nullptr);
    return CreateFontW(scale.Px(height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x20, kPageFontFace);
}

HFONT ScaledStockFont(const UIScale& scale, int stockFont, GdiObject* owned) {
    HFONT stock = static_cast<HFONT>(GetStockObject(stockFont));
    if (owned) owned->reset();
    if (scale.IsBase() || !owned) return stock;
    LOGFONTW font = {};
    if (!GetObjectW(stock, sizeof(font), &font)) return stock;
    font.lfHeight = scale.Px(font.lfHeight);
    font.lfWidth = scale.Px(font.lfWidth);
    owned->attach(CreateFontIndirectW(&font));
    return owned->get() ? static_cast<HFONT>(owned->get()) : stock;
}

int LoadPageImage(const UIScale& scale, int id, PageImage* image) {
    if (!image) return 0;
    HMODULE module = GetModuleHandleW(nullptr);
    for (int percent = ImageScalePercent(scale.dpi); percent >= 100; percent -= 50) {
        if (!LoadPngImage(module, ScaledImageId(id, percent), 0, image->receive()) || !image->valid()) continue;
        // The toolkit draws parts of fixed size (the ends of a frame) by this.
        const float dpi = static_cast<float>(UIScale::kBaseDpi * percent / 100);
        Gdiplus::DllExports::GdipBitmapSetResolution(static_cast<Gdiplus::GpBitmap*>(image->get()), dpi, dpi);
        return 1;
    }
    return 0;
}

void PagePanel::Create(const UIScale& scale) {
    borderBrush.attach(CreateSolidBrush(0xCCCCCC));
    fillBrush.attach(CreateSolidBrush(0xFAFAFA));
    lineWidth = scale.Px(1);
}

void PagePanel::Release() {
    fillBrush.reset();
    borderBrush.reset();
}

int PagePanel::Paint(UIGraphics* graphics, int x, int y, int width, int height) const {
    GraphicsDc dc(graphics);
    if (!dc.get()) return 0;
    RECT rect = {x, y, x + width, y + height};
    if (fillBrush) FillRect(dc.get(), &rect, static_cast<HBRUSH>(fillBrush.get()));
    if (!borderBrush) return 1;
    HBRUSH border = static_cast<HBRUSH>(borderBrush.get());
    const int line = lineWidth;
    const RECT left = {x, y, x + line, y + height};
    const RECT bottom = {x, y + height - line, x + width, y + height};
    const RECT right = {x + width - line, y, x + width, y + height};
    FillRect(dc.get(), &left, border);
    FillRect(dc.get(), &bottom, border);
    FillRect(dc.get(), &right, border);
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
