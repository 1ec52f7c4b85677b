#pragma once
// What every page of the installer makes the same way: its font, its images from the PNG
// resources, its controls, and the framed panel the working pages paint beneath them.
#include <windows.h>

#include <memory>
#include <new>
#include <utility>

#include "base/handles.h"
#include "pages/layout.h"
#include "ui/control.h"
#include "ui/gdiplus_types.h"
#include "ui/scale.h"
#include "ui/styles.h"
#include "ui/view.h"
#include "ui/window.h"

// An owned GDI+ image, released with GdipDisposeImage.
struct GdiplusImageTraits {
    using Type = UIImage*;
    static Type Invalid() { return nullptr; }
    static void Close(Type image);
};
using PageImage = UniqueHandle<GdiplusImageTraits>;

// The page font's height: smallHeight on the platform named "xp" while an application runs,
// else largeHeight (also when the platform's name is unknown).
int PageFontHeight(int largeHeight, int smallHeight, const wchar_t* osName, int applicationRuns);

// "微软雅黑" at the height PageFontHeight gives for the running platform, scaled.
HFONT CreatePageFont(const UIScale& scale, int largeHeight, int smallHeight);

// The stock font which at scale is a font of its own at the scaled height (owned by the
// caller, in *owned); at 96 DPI the stock object itself, and *owned stays empty.
HFONT ScaledStockFont(const UIScale& scale, int stockFont, GdiObject* owned);

// Loads the PNG resource id of this program drawn for scale into image: the image drawn for
// the nearest larger scale (ImageScalePercent), or the nearest smaller one a module without it
// has. 0 when none is there.
int LoadPageImage(const UIScale& scale, int id, PageImage* image);

// The scale of page's window; 96 DPI without one.
inline UIScale PageScale(CUIView* page) {
    CUIWindow* window = page ? page->GetWindow() : nullptr;
    return window ? window->Scale() : UIScale();
}

// A layout rectangle (in its page's or the client area's coordinates) at scale.
inline LayoutRect ScaleLayout(const UIScale& scale, const LayoutRect& place) {
    LayoutRect scaled;
    scale.Place(place.x, place.y, place.width, place.height, &scaled.x, &scaled.y, &scaled.width, &scaled.height);
    return scaled;
}

// The framed panel the working pages paint beneath their controls: a near-white fill with a
// grey line on the left, bottom and right; the top stays open towards the banner.
struct PagePanel {
    void Create(const UIScale& scale);
    void Release();
    // Paints on the page's absolute rectangle. Returns 1 when drawn.
    int Paint(UIGraphics* graphics, int x, int y, int width, int height) const;

    GdiObject borderBrush;
    GdiObject fillBrush;
    int lineWidth = 1;
};

// One colour and one font for every state of a text or check look.
template <typename Style>
void SetTextLook(Style& style, COLORREF color, HFONT font) {
    for (int state = 0; state < kStateCount; ++state) {
        style.textColors[state] = color;
        style.fonts[state] = font;
    }
}

// The pages' push buttons: white captions (grey while disabled) in font, in textRect in every
// state, on the button strip image, reporting to handler.
void SetButtonLook(ButtonStyle& style, HFONT font, RECT textRect, UIImage* image, CUIButtonHandler* handler);

// Makes a control on page at place, scaled for the page's window. A control that cannot be
// allocated or created is left out: the field stays empty and the page goes on without it.
template <typename Control, typename Style>
int CreatePageControl(std::unique_ptr<Control>& field, CUIView* page, int id, const LayoutRect& place,
                      const Style& style) {
    std::unique_ptr<Control> control(new (std::nothrow) Control());
    const LayoutRect at = ScaleLayout(PageScale(page), place);
    if (!control || !control->Create(page, id, at.x, at.y, at.width, at.height, 1, 1, 0, &style))
        return 0;
    field = std::move(control);
    return 1;
}

// After a change of scale: puts control at place scaled for its window again and gives it
// style, made at the new scale. Its state (checked, value, text) stays. Nothing for an empty
// field.
template <typename Control, typename Style>
void RescalePageControl(const std::unique_ptr<Control>& field, const LayoutRect& place, const Style& style) {
    if (!field) return;
    const LayoutRect at = ScaleLayout(PageScale(field->GetPage()), place);
    field->ApplyStyle(&style);
    field->SetRect(at.x, at.y, at.width, at.height);
}

// Takes a control off its page (or a page off its window), deletes it and empties the field.
// Destroy's result; 0 for an empty field, which is skipped.
template <typename Control>
int DestroyPageControl(std::unique_ptr<Control>& field) {
    if (!field) return 0;
    int result = field->Destroy();
    field.reset();
    return result;
}

// The controls a page owns, listed once, where they are declared: each PageControl field adds
// itself to its page's list when the page is constructed, and DestroyAll takes them away in
// declaration order (off the page, deleted, the field emptied). A page declares its list before
// its controls.
class PageControlList {
public:
    PageControlList() = default;
    PageControlList(const PageControlList&) = delete;
    PageControlList& operator=(const PageControlList&) = delete;

    // A field past the capacity is not listed: its control is still deleted with the page.
    void Add(void* field, void (*destroy)(void* field)) {
        if (count_ < kCapacity) entries_[count_++] = Entry{field, destroy};
    }
    void DestroyAll() {
        for (size_t i = 0; i < count_; ++i) entries_[i].destroy(entries_[i].field);
    }

private:
    static const size_t kCapacity = 16;
    struct Entry {
        void* field;
        void (*destroy)(void* field);
    };
    Entry entries_[kCapacity] = {};
    size_t count_ = 0;
};

// A control field of a page: owns its control like a std::unique_ptr and is on the page's list.
template <typename Control>
class PageControl : public std::unique_ptr<Control> {
public:
    explicit PageControl(PageControlList& list) { list.Add(this, &DestroyField); }
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;

private:
    static void DestroyField(void* field) {
        std::unique_ptr<Control>& owner = *static_cast<PageControl*>(field);
        DestroyPageControl(owner);
    }
};

// The id the reporting control was created with; 0 without one.
int ControlId(CUIControl* control);
