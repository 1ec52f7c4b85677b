#pragma once
// CUIText: a static or link-like text, coloured by its visual state and cut with an ellipsis
// when it is wider than the control.
#include "ui/refresh_pacer.h"
#include "ui/stateful.h"
#include "ui/styled.h"

class CUIText : public CUIStyledControl<TextStyle, CUIStatefulControl> {
public:
    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    void DescribeAccess(UIAccessFacts* facts) override;
    void OnControlTimer() override;

    // Replaces the text (a copy is kept); it is painted and announced at once or, with the
    // style's refreshIntervalMs, paced.
    int SetText(const wchar_t* text);
    const wchar_t* GetText() const;

private:
    // Paints the text and tells screen readers its name changed.
    void ShowChange();

    CUIRefreshPacer pacer_;
};
