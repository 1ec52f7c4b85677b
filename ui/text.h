#pragma once
// CUIText: a static or link-like text, coloured by its visual state and cut with an ellipsis
// when it is wider than the control.
#include "ui/stateful.h"
#include "ui/styled.h"

class CUIText : public CUIStyledControl<TextStyle, CUIStatefulControl> {
public:
    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    void DescribeAccess(UIAccessFacts* facts) override;

    // Replaces the text (a copy is kept).
    int SetText(const wchar_t* text);
    const wchar_t* GetText() const;
};
