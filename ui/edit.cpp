#include "ui/edit.h"

#include <string.h>
#include <wchar.h>

#include <memory>
#include <new>

#include "base/gdi_scopes.h"
#include "base/memory_scopes.h"
#include "base/text.h"
#include "base/gdi_scopes.h"
#include "base/memory_scopes.h"
#include "ui/draw.h"
#include "ui/styles.h"
#include "ui/view.h"
#include "ui/window.h"

namespace {

const COLORREF kHighlightColor = 0xD28C2C;
const COLORREF kSelectedTextColor = 0xFFFFFF;
const int kSlicesPerFrame = 3;
const int kSliceCount = kSlicesPerFrame * 4;

// Keyboard characters the edit acts on; every other character is inserted as it comes.
const wchar_t kCharBackspace = 8;
const wchar_t kCharCopy = 3;    // Ctrl+C
const wchar_t kCharCut = 24;    // Ctrl+X
const wchar_t kCharPaste = 22;  // Ctrl+V
const wchar_t kCharEnter = 13;

// Text is measured with GetTextExtentPointW, which takes every character literally; drawing
// must do the same, or an "&" in a folder name would be drawn as an underline and the caret
// would stand beside the wrong character.
const UINT kTextFormat = DT_NOPREFIX | DT_SINGLELINE;

}  // namespace

CUIEdit::CUIEdit()
    : model(this),
      caretX(0),
      caretY(0),
      hasCaret(0),
      sliceWidth(0),
      sliceHeight(0),
      highlightBrush(CreateSolidBrush(kHighlightColor)) {}

int CUIEdit::OnDisabled() {
    state = kStateDisabled;
    KillFocus();
    Invalidate();
    return 1;
}

int CUIEdit::SetStyle(const void* record) {
    if (!CUIStyledControl::SetStyle(record)) return 0;
    return SetText(style->text.Get());
}

void CUIEdit::MeasureImages() {
    int imageWidth = 0, imageHeight = 0;
    MeasureImage(style ? style->image : nullptr, &imageWidth, &imageHeight);
    sliceWidth = imageWidth / kSliceCount;
    sliceHeight = imageHeight;
}

int CUIEdit::OnLButtonDown(int keys, int x, int y) {
    SetFocus();
    if (!style || model.Empty()) return 1;
    model.PlaceCaret(x - style->margins.left);
    PlaceCaret();
    return 1;
}

int CUIEdit::OnLButtonDblClk(int keys, int x, int y) {
    if (!style) return 0;
    model.ToggleSelectAll();
    Invalidate();
    return 1;
}

int CUIEdit::OnSetFocus(int x, int y, int width, int height) {
    CUIWindow* window = GetWindow();
    if (!page || !style || !window) return 0;
    caretX = x + style->margins.left;
    caretY = y + style->margins.top;
    MakeCaret(0);
    focused = 1;
    Invalidate();
    return 1;
}

void CUIEdit::MakeCaret(int offset) {
    CUIWindow* window = GetWindow();
    if (!window || !style) return;
    window->CreateCaret(nullptr, Scale().Px(1), this->height - style->margins.top - style->margins.bottom);
    window->SetCaretPos(caretX + offset, caretY);
    window->ShowCaret();
    hasCaret = 1;
}

void CUIEdit::OnWindowFocusChanged(int windowFocused) {
    if (!windowFocused) {
        RemoveCaret();
        return;
    }
    // Made again even when this edit believes it has it: another window may have taken it.
    if (focused && Ready() && TakesInput() && page->IsShown()) MakeCaret(model.CaretOffset());
}

int CUIEdit::OnKillFocus() {
    DropCaret();
    Invalidate();
    return 1;
}

void CUIEdit::RemoveCaret() {
    // The caret is the thread's, not the window's: only the edit that made it takes it away.
    CUIWindow* window = GetWindow();
    if (window && hasCaret) {
        window->HideCaret();
        window->DestroyCaret();
    }
    hasCaret = 0;
}

void CUIEdit::DropCaret() {
    RemoveCaret();
    focused = 0;
}

int CUIEdit::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (!focused || !Ready()) return 0;
    int moved;
    if (wParam == VK_LEFT) {
        moved = model.MoveLeft();
    } else if (wParam == VK_RIGHT) {
        moved = model.MoveRight();
    } else {
        return 0;
    }
    if (moved) {
        PlaceCaret();
        Invalidate();
    }
    return 1;
}

int CUIEdit::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!focused || !Ready()) return 0;
    const wchar_t c = static_cast<wchar_t>(LOWORD(wParam));
    switch (c) {
    case kCharBackspace:
        if (model.Backspace()) TextChanged();
        return 1;
    case kCharCopy:
    case kCharCut:
        // Only the whole text can be selected; without the selection there is nothing to copy.
        if (!model.SelectAll()) return 1;
        CopyToClipboard();
        if (c == kCharCut) {
            // A cut empties the box but is not reported to the page as a text change; a
            // screen reader still hears that the value changed.
            model.Clear();
            PlaceCaret();
            RaiseAccessEvent(EVENT_OBJECT_VALUECHANGE);
        } else {
            model.ClearSelection();
        }
        Invalidate();
        return 1;
    case kCharPaste:
        Paste();
        return 1;
    case kCharEnter:
        return style->handler ? style->handler->OnEnter(this) : 0;
    default:
        if (model.Insert(&c, 1)) TextChanged();
        return 1;
    }
}

void CUIEdit::TextChanged() {
    PlaceCaret();
    Invalidate();
    RaiseAccessEvent(EVENT_OBJECT_VALUECHANGE);
    if (style && style->handler) style->handler->OnTextChanged(this);
}

void CUIEdit::PlaceCaret() {
    CUIWindow* window = GetWindow();
    if (hasCaret && window) window->SetCaretPos(caretX + model.CaretOffset(), caretY);
}

// The clipboard is opened with the edit's window as its owner: a clipboard emptied without an
// owner may refuse the new data.
void CUIEdit::CopyToClipboard() {
    CUIWindow* window = GetWindow();
    ClipboardSession clipboard(window ? window->GetHandle() : nullptr);
    if (!clipboard.open()) return;
    int bytes = WideCharToMultiByte(CP_OEMCP, 0, model.Text(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    EmptyClipboard();
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(bytes) + 1));
    if (!block) return;
    {
        GlobalMemoryLock lock(block.get());
        char* data = static_cast<char*>(lock.data());
        if (!data) return;
        int written = WideCharToMultiByte(CP_OEMCP, 0, model.Text(), -1, data, bytes, nullptr, nullptr);
        if (written <= 0) return;
        data[written] = '\0';
    }
    // On success the clipboard owns the block.
    if (SetClipboardData(CF_TEXT, block.get())) block.detach();
}

void CUIEdit::Paste() {
    std::unique_ptr<wchar_t[]> pasted;
    int chars = 0;
    {
        CUIWindow* window = GetWindow();
        ClipboardSession clipboard(window ? window->GetHandle() : nullptr);
        if (!clipboard.open()) return;
        HGLOBAL block = GetClipboardData(CF_TEXT);
        if (!block) return;
        GlobalMemoryLock lock(block);
        const char* data = static_cast<const char*>(lock.data());
        if (!data) return;
        // Another program's block need not be terminated: read no further than its size.
        size_t size = GlobalSize(block);
        size_t bytes = strnlen(data, size);
        if (!bytes) return;
        chars = MultiByteToWideChar(CP_THREAD_ACP, 0, data, static_cast<int>(bytes), nullptr, 0);
        if (chars <= 0) return;
        pasted.reset(new (std::nothrow) wchar_t[chars]);
        if (!pasted) return;
        chars = MultiByteToWideChar(CP_THREAD_ACP, 0, data, static_cast<int>(bytes), pasted.get(), chars);
    }
    // The clipboard is closed again before the page hears of the change. Like typing, the
    // insertion replaces a selected text and leaves the caret after it, scrolled into view.
    if (chars > 0 && model.Insert(pasted.get(), static_cast<size_t>(chars))) TextChanged();
}

int CUIEdit::OnPaint(UIGraphics* graphics, int x, int y, int width, int height) {
    if (!graphics || !style) return 0;
    int drawn = 0;
    if (style->image && sliceWidth > 0)
        drawn = DrawThreeSlices(graphics, style->image, sliceWidth * kSlicesPerFrame * state,
                                sliceWidth, sliceHeight, ImageLengthAt(style->image, sliceWidth, Scale().dpi),
                                x, y, width, height);

    GraphicsDc dc(graphics);
    if (!dc.get()) return drawn;
    RECT area = {x + style->margins.left, y + style->margins.top, x + width - style->margins.right,
                 y + height - style->margins.bottom};
    if (!model.Empty()) {
        COLORREF color;
        if (model.SelectAll()) {
            SIZE shown = {0, 0};
            MeasureText(dc.get(), style->font, model.ShownText(), static_cast<int>(model.ShownLength()), &shown);
            RECT highlight = area;
            if (area.left + shown.cx < highlight.right) highlight.right = area.left + shown.cx;
            FillRect(dc.get(), &highlight, static_cast<HBRUSH>(highlightBrush.get()));
            color = kSelectedTextColor;
        } else {
            color = enabled ? style->textColor : style->disabledTextColor;
        }
        DrawTextInDc(dc.get(), model.ShownText(), area, style->font, color, kTextFormat);
        return 1;
    }
    if (!focused && !style->cueText.Empty()) {
        DrawTextInDc(dc.get(), style->cueText.Get(), area, style->font, style->cueTextColor, kTextFormat);
        return 1;
    }
    return drawn;
}

int CUIEdit::SetRect(int newX, int newY, int newWidth, int newHeight) {
    if (!CUIControl::SetRect(newX, newY, newWidth, newHeight)) return 0;
    if (!Ready()) return 1;
    model.Remeasure();
    CUIWindow* window = GetWindow();
    // Taking the focus again makes the caret at the box's new place and height.
    if (focused && window && window->SetFocusControl(this)) PlaceCaret();
    return 1;
}

void CUIEdit::DescribeAccess(UIAccessFacts* facts) {
    facts->role = kAccessRoleEditableText;
    facts->value = model.Text();
    facts->focusable = 1;
}

void CUIEdit::OnKeyboardFocus() {
    if (!Ready()) return;
    model.PlaceCaret(AreaWidth() + 1);
    PlaceCaret();
    Invalidate();
}

int CUIEdit::OnDestroy() {
    DropCaret();
    ReleaseStyle();
    model.Clear();
    state = kStateNormal;
    sliceWidth = 0;
    sliceHeight = 0;
    // The highlight brush stays with the object, so that an edit created again can still
    // paint its selection.
    return 1;
}

int CUIEdit::TextWidth(const wchar_t* text, size_t length) {
    if (!length || !style) return 0;
    CUIWindow* window = GetWindow();
    HWND handle = window ? window->GetHandle() : nullptr;
    if (!handle) return 0;
    WindowDc dc(handle);
    if (!dc.get()) return 0;
    SIZE size = {0, 0};
    MeasureText(dc.get(), style->font, text, static_cast<int>(length), &size);
    return size.cx;
}

int CUIEdit::AreaWidth() { return style ? width - style->margins.right - style->margins.left : 0; }

// ---------------------------------------------------------------------------------------------
// Setters and getters: 0 while detached or without a style.

int CUIEdit::SetText(const wchar_t* text) {
    if (!Ready()) return 0;
    if (!model.SetText(text, text ? wcslen(text) : 0, focused)) return 0;
    TextChanged();
    return 1;
}

int CUIEdit::GetText(wchar_t* buffer, size_t capacity) {
    if (!Ready() || !buffer || !capacity) return 0;
    CopyText(buffer, capacity, model.Text());
    return 1;
}

int CUIEdit::SetTextColors(COLORREF enabledColor, COLORREF disabledColor) {
    if (!Ready()) return 0;
    style->textColor = enabledColor;
    style->disabledTextColor = disabledColor;
    Invalidate();
    return 1;
}

int CUIEdit::GetTextColors(COLORREF* enabledColor, COLORREF* disabledColor) {
    if (!Ready()) return 0;
    if (enabledColor) *enabledColor = style->textColor;
    if (disabledColor) *disabledColor = style->disabledTextColor;
    return 1;
}

int CUIEdit::SetFont(HFONT font) {
    if (!Ready() || !font) return 0;
    style->font = font;
    Invalidate();
    return 1;
}

int CUIEdit::GetFont(HFONT* out) {
    if (!Ready() || !out) return 0;
    *out = style->font;
    return 1;
}

int CUIEdit::SetMargins(int left, int top, int right, int bottom) {
    if (!Ready()) return 0;
    style->margins = RECT{left, top, right, bottom};
    Invalidate();
    return 1;
}

int CUIEdit::GetMargins(int* left, int* top, int* right, int* bottom) {
    if (!Ready()) return 0;
    if (left) *left = style->margins.left;
    if (top) *top = style->margins.top;
    if (right) *right = style->margins.right;
    if (bottom) *bottom = style->margins.bottom;
    return 1;
}

int CUIEdit::SetImage(UIImage* image) {
    if (!Ready()) return 0;
    style->image = image;
    if (image) MeasureImages();
    Invalidate();
    return 1;
}

int CUIEdit::GetImage(UIImage** out) {
    if (!Ready() || !out) return 0;
    *out = style->image;
    return 1;
}

int CUIEdit::SetCueText(const wchar_t* text) {
    if (!Ready() || !style->cueText.Assign(text)) return 0;
    Invalidate();
    return 1;
}

int CUIEdit::GetCueText(wchar_t* buffer, size_t capacity) {
    if (!Ready() || !buffer || !capacity) return 0;
    CopyText(buffer, capacity, style->cueText.Get());
    return 1;
}

int CUIEdit::SetCueTextColor(COLORREF color) {
    if (!Ready()) return 0;
    style->cueTextColor = color;
    Invalidate();
    return 1;
}

int CUIEdit::GetCueTextColor(COLORREF* out) {
    if (!Ready() || !out) return 0;
    *out = style->cueTextColor;
    return 1;
}

int CUIEdit::SetTag(int tag) {
    if (!Ready()) return 0;
    style->tag = tag;
    return 1;
}

int CUIEdit::GetTag(int* out) {
    if (!Ready() || !out) return 0;
    *out = style->tag;
    return 1;
}
