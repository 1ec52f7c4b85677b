#pragma once
// The style records with which a page configures a control at creation. The control copies
// the record into one of its own. Images, fonts and handlers in a record are references: the
// page owns them and keeps them alive as long as the control. Colours are 0x00BBGGRR.
#include <windows.h>

#include <new>
#include <type_traits>

#include "ui/gdiplus_types.h"
#include "ui/handlers.h"
#include "ui/ui_string.h"

// Visual states of buttons, texts and check boxes; also the frame index in an image strip.
enum UIControlState : unsigned char {
    kStateNormal = 0,
    kStateHover = 1,
    kStatePressed = 2,
    kStateDisabled = 3,
};
const int kStateCount = 4;

// A record with a caption: Look holds the rest of its fields, plain values and references
// the page owns, which copy member by member. This is the one copy of every such record: the
// caption first, since it may want memory (0, and nothing copied, when there is none), then
// the look.
template <typename Look>
struct CaptionedStyle : Look {
    int CopyFrom(const CaptionedStyle& other) {
        if (!text.Assign(other.text)) return 0;
        static_cast<Look&>(*this) = other;
        return 1;
    }

    CUIString text;
};

struct ButtonLook {
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];                // not owned
    RECT textRects[kStateCount] = {};        // relative to the control's top-left
    UIImage* image = nullptr;                // not owned; a strip of 4 frames side by side
    CUIButtonHandler* handler = nullptr;     // not owned
};
struct ButtonStyle : CaptionedStyle<ButtonLook> {
    ButtonStyle();
};

struct TextLook {
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];                // not owned
    CUITextHandler* handler = nullptr;       // not owned
    // 0: every new text is painted and announced at once. Otherwise the texts that follow the
    // last shown one within this many milliseconds are gathered and the newest is shown when the
    // interval is over (CUIRefreshPacer); the control holds each text as it is set either way.
    DWORD refreshIntervalMs = 0;
};
struct TextStyle : CaptionedStyle<TextLook> {
    TextStyle();
};

struct CheckLook {
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];                // not owned
    RECT textRects[kStateCount];             // relative to the control
    UIImage* uncheckedImage = nullptr;       // not owned; strip of 4 frames
    UIImage* checkedImage = nullptr;         // not owned; strip of 4 frames
    RECT imageRects[kStateCount];            // relative to the control; the box that toggles
    CUICheckHandler* handler = nullptr;      // not owned
};
struct CheckStyle : CaptionedStyle<CheckLook> {
    CheckStyle();
};

// The progress and image records hold only plain values and pointers they do not own: an
// assignment is the whole copy.
struct ProgressStyle {
    ProgressStyle();

    COLORREF lowTextColor;             // percentage text up to 50 %
    COLORREF highTextColor;            // percentage text above 50 %
    HFONT font;                        // not owned
    int fillInsetX, fillInsetY;        // gap between the track's edge and the fill
    UIImage* fillImage;                // not owned; stretched over the filled part
    UIImage* trackImage;               // not owned; left end, middle, right end side by side
    CUIProgressListener* listener;     // not owned
};

struct ImageStyle {
    ImageStyle();

    UIImage* image;                    // not owned
    CUIImageListener* listener;        // not owned
};

// A control's own copy of a page's record: a new record with the defaults, filled from
// record. Null when record is null or memory is short.
template <typename Style>
Style* CopyStyleRecord(const void* record) {
    if (!record) return nullptr;
    Style* copy = new (std::nothrow) Style();
    if (!copy) return nullptr;
    const Style& from = *static_cast<const Style*>(record);
    if constexpr (std::is_copy_assignable<Style>::value) {
        *copy = from;
    } else if (!copy->CopyFrom(from)) {
        delete copy;
        return nullptr;
    }
    return copy;
}
