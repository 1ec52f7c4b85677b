#pragma once
// CUIEdit: the toolkit's single-line text box. It keeps the whole text, shows the tail that fits
// its text area, draws the window's caret at the insertion point, takes typed characters, the
// left and right arrows and clicks, knows one selection (the whole text, toggled by a double
// click) and trades plain text with the clipboard. Text changes and Enter go to the style's
// CUIEditHandler.
//
// The editing rules live in CUIEditModel; this class measures for it in the style's font, moves
// the platform caret and paints.
#include <stddef.h>

#include "base/handles.h"
#include "ui/control.h"
#include "ui/edit_model.h"
#include "ui/edit_style.h"

class CUIEdit : public CUIControl, private CUIEditMetrics {
public:
    CUIEdit();
    ~CUIEdit() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const EditStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int OnEnabled() override;
    int OnDisabled() override;
    int SetStyle(const void* style) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;
    int OnLButtonDown(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnSetFocus(int x, int y, int width, int height) override;
    int OnKillFocus() override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    // Replaces the whole text and tells the handler. 0 when detached, unstyled or out of memory.
    virtual int SetText(const wchar_t* text);
    // Copies the whole text into buffer (capacity characters with the terminator), cut to fit;
    // GetTextLength tells whether it fits.
    virtual int GetText(wchar_t* buffer, size_t capacity);
    virtual int SetTextColors(COLORREF enabledColor, COLORREF disabledColor);
    virtual int GetTextColors(COLORREF* enabledColor, COLORREF* disabledColor);
    virtual int SetFont(HFONT font);
    virtual int GetFont(HFONT* out);
    virtual int SetMargins(int left, int top, int right, int bottom);
    virtual int GetMargins(int* left, int* top, int* right, int* bottom);
    virtual int SetImage(UIImage* image);
    virtual int GetImage(UIImage** out);
    virtual int SetCueText(const wchar_t* text);
    virtual int GetCueText(wchar_t* buffer, size_t capacity);
    virtual int SetCueTextColor(COLORREF color);
    virtual int GetCueTextColor(COLORREF* out);
    virtual int SetTag(int tag);
    virtual int GetTag(int* out);
    // The control's own record; also on a detached control. Its text is the text the edit was
    // created with: the live text is GetText's.
    virtual int GetStyle(EditStyle** out);

    // The live text without copying (never null), and its length in characters.
    const wchar_t* Text() const { return model.Text(); }
    size_t GetTextLength() const { return model.Length(); }
    size_t GetCaret() const { return model.Caret(); }
    size_t GetScroll() const { return model.Scroll(); }
    const wchar_t* GetShownText() const { return model.ShownText(); }
    int IsAllSelected() const { return model.SelectAll(); }
    int GetState() const { return state; }
    int GetSliceWidth() const { return sliceWidth; }
    int GetSliceHeight() const { return sliceHeight; }

protected:
    // CUIEditMetrics: measured in the style's font on a device context of the window.
    int TextWidth(const wchar_t* text, size_t length) override;
    int AreaWidth() override;

private:
    int Ready() const { return page && style; }
    int SetState(unsigned char newState);
    void MeasureSlices();
    // Moves the platform caret to the model's insertion point, when the edit has the focus.
    void PlaceCaret();
    void TextChanged();
    void CopyToClipboard();
    void Paste();

    CUIEditModel model;   // text, caret, scroll, selection
    int caretX, caretY;   // client position of the text area's top-left, taken on focus
    unsigned char state;  // 0 normal, 1 hover, 3 disabled
    int sliceWidth;
    int sliceHeight;
    GdiObject highlightBrush;
    EditStyle* style;  // owned
};
