#include "ui/edit_model.h"

int CUIEditModel::SetText(const wchar_t* text, size_t length, int focused) {
    if (!text_.Assign(text, length)) return 0;
    size_t end = text_.Length();
    scroll_ = 0;
    // Show the longest tail that fits: a long path shows where it ends, not where it starts.
    int shownWidth = ScrollToFit(end);
    if (focused) {
        caret_ = end;
        caretOffset_ = shownWidth;
    } else if (caret_ > end) {
        // An unfocused edit keeps its insertion point, but never one past the new text.
        caret_ = end;
    }
    return 1;
}

void CUIEditModel::Remeasure() {
    scroll_ = 0;
    ScrollToFit(text_.Length());
    caretOffset_ = caret_ < scroll_ ? 0 : Width(scroll_, caret_);
}

void CUIEditModel::PlaceCaret(int d) {
    if (text_.Empty()) return;
    if (d <= 0) {
        caret_ = 0;
        caretOffset_ = 0;
        return;
    }
    // The first n shown characters that reach the point: the click was on character n - 1,
    // and the caret goes before it.
    const size_t shown = ShownLength();
    int before = 0;  // the width of the first n - 1 shown characters
    for (size_t n = 1; n <= shown; ++n) {
        int width = Width(scroll_, scroll_ + n);
        if (width >= d) {
            caret_ = scroll_ + n - 1;
            caretOffset_ = before;
            return;
        }
        before = width;
    }
    caret_ = text_.Length();
    caretOffset_ = before;
}

int CUIEditModel::MoveLeft() {
    if (selectAll_ || caret_ == 0) return 0;
    RevealCaret();
    --caret_;
    if (caret_ < scroll_) --scroll_;
    Rebuild();
    return 1;
}

int CUIEditModel::MoveRight() {
    if (selectAll_ || caret_ >= text_.Length()) return 0;
    RevealCaret();
    ++caret_;
    // One character in, at most one character scrolled out.
    int width = Width(scroll_, caret_);
    if (metrics_->AreaWidth() < width) {
        ++scroll_;
        width = Width(scroll_, caret_);
    }
    caretOffset_ = width;
    return 1;
}

int CUIEditModel::Insert(const wchar_t* text, size_t length) {
    if (!text || !length) return 0;
    if (selectAll_) {
        if (!text_.Assign(text, length)) return 0;
        selectAll_ = 0;
        caret_ = length;
        scroll_ = 0;
    } else {
        RevealCaret();
        if (!text_.Insert(caret_, text, length)) return 0;
        caret_ += length;
    }
    caretOffset_ = ScrollToFit(caret_);
    return 1;
}

int CUIEditModel::Backspace() {
    if (text_.Empty() || caret_ < 1) return 0;
    if (selectAll_) {
        Clear();
        return 1;
    }
    RevealCaret();
    text_.Erase(caret_ - 1, 1);
    --caret_;
    if (caret_ < scroll_) --scroll_;
    Rebuild();
    return 1;
}

void CUIEditModel::Clear() {
    text_.Clear();
    caret_ = 0;
    scroll_ = 0;
    selectAll_ = 0;
    caretOffset_ = 0;
}

void CUIEditModel::ToggleSelectAll() { selectAll_ = text_.Empty() ? 0 : !selectAll_; }

void CUIEditModel::RevealCaret() {
    if (caret_ < scroll_) scroll_ = caret_;
}

int CUIEditModel::ScrollToFit(size_t end) {
    const int area = metrics_->AreaWidth();
    int width = Width(scroll_, end);
    if (scroll_ >= end || width <= area) return width;
    // The first scroll at which the rest fits. Dropping characters on the left never widens
    // the rest, so a search by halves finds the same place as trying one character at a time,
    // in a number of measurements that grows with the logarithm of the length instead of the
    // length itself: a pasted text of many thousands of characters stays quick.
    size_t tooWide = scroll_;  // the rest from here does not fit
    size_t fits = end;         // the rest from here fits (nothing left fits anything)
    int fitsWidth = 0;
    while (fits - tooWide > 1) {
        size_t middle = tooWide + (fits - tooWide) / 2;
        int middleWidth = Width(middle, end);
        if (area < middleWidth) {
            tooWide = middle;
        } else {
            fits = middle;
            fitsWidth = middleWidth;
        }
    }
    scroll_ = fits;
    return fitsWidth;
}
