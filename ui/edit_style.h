#pragma once
// EditStyle: the record with which a page configures its edit. The edit copies it into a record
// of its own; the image, the font and the handler stay the page's, which keeps them alive as
// long as the edit. Colours are 0x00BBGGRR.
#include <windows.h>

#include "ui/edit_handler.h"
#include "ui/gdiplus_types.h"
#include "ui/ui_string.h"

struct EditStyle {
    EditStyle();
    // Copies every field but the reserved one; 0 when a text cannot be copied.
    int CopyFrom(const EditStyle& other);

    int reserved;                // not copied
    CUIString cueText;           // hint while the text is empty and the edit has no focus
    COLORREF cueTextColor;
    CUIString text;              // the text the edit starts with
    COLORREF textColor;          // while enabled
    COLORREF disabledTextColor;
    HFONT font;                  // not owned; for drawing and for every measurement
    RECT margins;                // left, top, right, bottom: the text area inside the control
    UIImage* image;              // not owned; 4 frames of 3 slices: left end, middle, right end
    int tag;                     // kept for the page, never looked at
    CUIEditHandler* handler;     // not owned
};
