#pragma once
// CUIText: a static or link-like text, coloured by its visual state and cut with an ellipsis
// when it is wider than the control.
#include "ui/stateful.h"

class CUIText : public CUIStatefulControl {
public:
    CUIText();
    ~CUIText() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const TextStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int SetStyle(const void* style) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    virtual int GetStyle(TextStyle** out);

    // Replaces the text (a copy is kept).
    int SetText(const wchar_t* text);
    const wchar_t* GetText() const;

protected:

    TextStyle* style;  // owned
};
