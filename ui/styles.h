#pragma once
// The style records with which a page configures a control at creation. The control copies
// the record into one of its own. Images, fonts and handlers in a record are references: the
// page owns them and keeps them alive as long as the control. Colours are 0x00BBGGRR.
#include <windows.h>

#include <new>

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

struct ButtonStyle {
    ButtonStyle();
    // Copies every field; 0 (and this record partly copied) when the text cannot be copied.
    int CopyFrom(const ButtonStyle& other);

    CUIString text;
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];          // not owned
    RECT textRects[kStateCount];       // relative to the control's top-left
    UIImage* image;                    // not owned; a strip of 4 frames side by side
    CUIButtonHandler* handler;         // not owned
};

struct TextStyle {
    TextStyle();
    int CopyFrom(const TextStyle& other);

    CUIString text;
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];          // not owned
    CUITextHandler* handler;           // not owned
    // 0: every new text is painted and announced at once. Otherwise the texts that follow the
    // last shown one within this many milliseconds are gathered and the newest is shown when the
    // interval is over (CUIRefreshPacer); the control holds each text as it is set either way.
    DWORD refreshIntervalMs;
};

struct CheckStyle {
    CheckStyle();
    int CopyFrom(const CheckStyle& other);

    CUIString text;
    COLORREF textColors[kStateCount];
    HFONT fonts[kStateCount];          // not owned
    RECT textRects[kStateCount];       // relative to the control
    UIImage* uncheckedImage;           // not owned; strip of 4 frames
    UIImage* checkedImage;             // not owned; strip of 4 frames
    RECT imageRects[kStateCount];      // relative to the control; the box that toggles
    CUICheckHandler* handler;          // not owned
};

struct ProgressStyle {
    ProgressStyle();
    int CopyFrom(const ProgressStyle& other);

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
    int CopyFrom(const ImageStyle& other);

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
    if (!copy->CopyFrom(*static_cast<const Style*>(record))) {
        delete copy;
        return nullptr;
    }
    return copy;
}
