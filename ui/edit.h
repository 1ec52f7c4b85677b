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
#include "ui/edit_model.h"
#include "ui/edit_style.h"
#include "ui/stateful.h"
#include "ui/styled.h"

// Its visual state (normal, hover, disabled; no pressed look) picks the frame of its image.
class CUIEdit : public CUIStyledControl<EditStyle, CUIStatefulControl>, private CUIEditMetrics {
public:
    CUIEdit();

    int OnDisabled() override;
    // Copies the record, then sets its text (which already tells the handler).
    int SetStyle(const void* style) override;
    int OnLButtonDown(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnSetFocus(int x, int y, int width, int height) override;
    int OnKillFocus() override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    // A new place or size (a new scale) measures the shown text again and, with the focus,
    // moves the caret with the box.
    int SetRect(int x, int y, int width, int height) override;
    // The text is the value; the name comes from the page (the box's label).
    void DescribeAccess(UIAccessFacts* facts) override;
    // Typing after a Tab goes to the end of the text, as after a click at the box's right end.
    void OnKeyboardFocus() override;
    // The caret goes with the window's focus and comes back at the insertion point: another
    // window of the thread (the folder picker's name box) may take the thread's one caret.
    void OnWindowFocusChanged(int windowFocused) override;

    // Replaces the whole text and tells the handler. 0 when detached, unstyled or out of memory.
    virtual int SetText(const wchar_t* text);
    // Copies the whole text into buffer (capacity characters with the terminator), cut to fit.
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
    // GetStyle hands out the control's own record; its text is the text the edit was created
    // with: the live text is GetText's.

    // The live text without copying (never null).
    const wchar_t* Text() const { return model.Text(); }
    size_t GetCaret() const { return model.Caret(); }
    size_t GetScroll() const { return model.Scroll(); }
    const wchar_t* GetShownText() const { return model.ShownText(); }
    int IsAllSelected() const { return model.SelectAll(); }
    int GetSliceWidth() const { return sliceWidth; }
    int GetSliceHeight() const { return sliceHeight; }

protected:
    // CUIEditMetrics: measured in the style's font on a device context of the window.
    int TextWidth(const wchar_t* text, size_t length) override;
    int AreaWidth() override;

private:
    int Ready() const { return page && style; }
    void MeasureImages() override;
    // Moves the platform caret to the model's insertion point, when the edit has the focus.
    void PlaceCaret();
    // Makes the platform caret and shows it offset pixels into the text area.
    void MakeCaret(int offset);
    // Takes the platform caret away if this edit made it.
    void RemoveCaret();
    // Takes the platform caret away if this edit made it, and drops the focus.
    void DropCaret();
    void TextChanged();
    void CopyToClipboard();
    void Paste();

    CUIEditModel model;   // text, caret, scroll, selection
    int caretX, caretY;   // client position of the text area's top-left, taken on focus
    int hasCaret;         // whether the thread's caret is the one this edit made
    int sliceWidth;
    int sliceHeight;
    GdiObject highlightBrush;
};
