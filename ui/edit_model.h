#pragma once
// The single-line edit's state without pixels or windows: the whole text, the insertion point,
// how many leading characters are scrolled out on the left, the whole-text selection, and where
// the caret sits in pixels from the text area's left edge. CUIEdit feeds it input and draws what
// it says; tests drive it with a measurer of their own.
//
// Invariants kept by every operation: 0 <= caret <= length, 0 <= scroll <= length, and the text
// on show is always the text from index scroll to the end.
#include <stddef.h>

#include "ui/ui_string.h"

// How the edit measures: the width in pixels of a run of characters in the edit's font (0 for
// no characters), and the width of the text area, the limit used for scrolling.
class CUIEditMetrics {
public:
    virtual int TextWidth(const wchar_t* text, size_t length) = 0;
    virtual int AreaWidth() = 0;

protected:
    ~CUIEditMetrics() = default;
};

class CUIEditModel {
public:
    explicit CUIEditModel(CUIEditMetrics* metrics) : metrics_(metrics) {}
    CUIEditModel(const CUIEditModel&) = delete;
    CUIEditModel& operator=(const CUIEditModel&) = delete;

    // Replaces the whole text and shows its longest tail that fits. With the focus the caret
    // goes to the end; without it the caret keeps its place (cut back to the new length).
    // Returns 0 without memory; the old text then stays.
    int SetText(const wchar_t* text, size_t length, int focused);

    // A click d pixels right of the text area's left edge (d <= 0: at or left of it). The caret
    // goes before the character under the point; a click left of the area goes to index 0
    // without scrolling back. Does nothing on an empty text.
    void PlaceCaret(int d);

    // The arrow keys. Each returns whether the caret moved; neither moves it while the whole
    // text is selected.
    int MoveLeft();
    int MoveRight();

    // Inserts length characters at the caret and scrolls so that the caret stays inside the
    // area. With the whole text selected, the inserted characters replace it. Returns 0 when
    // nothing changed (no memory, or nothing to insert).
    int Insert(const wchar_t* text, size_t length);

    // Removes the character before the caret, or the whole text when it is selected. Returns 0
    // and changes nothing when the text is empty or the caret is at index 0.
    int Backspace();

    // Empties the text and the selection (after a cut, or when the style goes away).
    void Clear();

    // The font or the area changed size (the window moved to a screen of another scale): shows
    // the longest tail that fits again and measures the caret's place anew; the caret keeps its
    // character.
    void Remeasure();

    // A double click: toggles the whole-text selection, which only a non-empty text can have.
    void ToggleSelectAll();
    void ClearSelection() { selectAll_ = 0; }

    const wchar_t* Text() const { return text_.Get(); }
    size_t Length() const { return text_.Length(); }
    bool Empty() const { return text_.Empty(); }
    // The part on show: the text from index Scroll() to the end.
    const wchar_t* ShownText() const { return text_.Get() + scroll_; }
    size_t ShownLength() const { return text_.Length() - scroll_; }
    size_t Caret() const { return caret_; }
    size_t Scroll() const { return scroll_; }
    int SelectAll() const { return selectAll_; }
    // Pixels from the text area's left edge to the caret.
    int CaretOffset() const { return caretOffset_; }

private:
    int Width(size_t from, size_t to) { return metrics_->TextWidth(text_.Get() + from, to - from); }
    // The caret may lie left of the shown part after a click left of the area; any edit or
    // arrow key scrolls back to it first, so the shown text always starts at scroll.
    void RevealCaret();
    // Puts the caret's pixel offset after the shown characters before it.
    void Rebuild() { caretOffset_ = Width(scroll_, caret_); }
    // Scrolls right to the first place from which the characters up to end fit the area (or
    // none are left); returns their width.
    int ScrollToFit(size_t end);

    CUIEditMetrics* metrics_;  // not owned: the control that holds this model
    CUIString text_;
    size_t caret_ = 0;
    size_t scroll_ = 0;
    int selectAll_ = 0;
    int caretOffset_ = 0;
};
