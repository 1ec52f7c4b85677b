#include "ui/text.h"

#include "ui/draw.h"

CUIText::CUIText() : style(nullptr) {}

CUIText::~CUIText() { delete style; }

int CUIText::OnCreate() { return style != nullptr; }

int CUIText::SetStyle(const void* record) {
    TextStyle* copy = CopyStyleRecord<TextStyle>(record);
    if (!copy) return 0;
    delete style;
    style = copy;
    return 1;
}

int CUIText::OnLButtonUp(int, int, int) {
    SetState(kStateHover);
    // The handler may destroy this text: nothing touches it afterwards.
    if (style && style->handler) style->handler->OnClick(this);
    return 1;
}

int CUIText::OnLButtonDblClk(int, int, int) {
    if (style && style->handler) style->handler->OnDoubleClick(this);
    return 1;
}

int CUIText::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    RECT rect = {left, top, left + width, top + height};
    return DrawTextOn(graphics, style->text.Get(), rect, style->fonts[state],
                      style->textColors[state], DT_END_ELLIPSIS);
}

int CUIText::OnDestroy() {
    delete style;
    style = nullptr;
    state = kStateNormal;
    return 1;
}

int CUIText::GetStyle(TextStyle** out) {
    if (!out || !style) return 0;
    *out = style;
    return 1;
}

int CUIText::SetText(const wchar_t* text) {
    if (!page || !style || !style->text.Assign(text)) return 0;
    Invalidate();
    return 1;
}

const wchar_t* CUIText::GetText() const { return style ? style->text.Get() : L""; }
