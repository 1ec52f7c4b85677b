#include "ui/text.h"

#include "ui/draw.h"
#include "ui/window.h"

int CUIText::OnLButtonUp(int, int, int) {
    return ReleaseWithClick(style ? style->handler : nullptr);
}

int CUIText::OnLButtonDblClk(int, int, int) {
    return ReportDoubleClick(style ? style->handler : nullptr);
}

int CUIText::OnPaint(UIGraphics* graphics, int left, int top, int, int) {
    if (!graphics || !style) return 0;
    RECT rect = {left, top, left + width, top + height};
    return DrawTextOn(graphics, style->text.Get(), rect, style->fonts[state],
                      style->textColors[state], DT_END_ELLIPSIS);
}

int CUIText::OnDestroy() {
    ReleaseStyle();
    state = kStateNormal;
    pacer_.Reset();
    return 1;
}

int CUIText::SetText(const wchar_t* text) {
    if (!page || !style || !style->text.Assign(text)) return 0;
    if (!style->refreshIntervalMs) {
        ShowChange();
        return 1;
    }
    switch (pacer_.OnChange(GetTickCount(), style->refreshIntervalMs)) {
    case kRefreshNow: ShowChange(); break;
    case kRefreshLater: {
        CUIWindow* window = GetWindow();
        // Without a timer the text must not wait for one that never comes.
        if (!window || !window->StartControlTimer(this, pacer_.Delay())) {
            pacer_.OnTimer(GetTickCount());
            ShowChange();
        }
        break;
    }
    case kRefreshWaiting: break;
    }
    return 1;
}

void CUIText::OnControlTimer() {
    if (page && pacer_.OnTimer(GetTickCount())) ShowChange();
}

void CUIText::ShowChange() {
    Invalidate();
    // A status line or an error message read out as it changes.
    RaiseAccessEvent(EVENT_OBJECT_NAMECHANGE);
}

void CUIText::DescribeAccess(UIAccessFacts* facts) {
    facts->role = kAccessRoleStaticText;
    if (style) facts->name = style->text.Get();
}

const wchar_t* CUIText::GetText() const { return style ? style->text.Get() : L""; }
