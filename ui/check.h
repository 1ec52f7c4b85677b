#pragma once
// CUICheck: a check box drawn from two image strips (unchecked, checked) of four frames each,
// with a caption beside the box. Only a release on the box itself toggles it.
#include "ui/stateful.h"

class CUICheck : public CUIStatefulControl {
public:
    CUICheck();
    ~CUICheck() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const CheckStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int SetStyle(const void* style) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    // Sets or clears the box and tells the handler; 0 when it already is that way.
    virtual int SetCheck(int checked);
    virtual int GetCheck(int* out);
    virtual int GetStyle(CheckStyle** out);


protected:
    // Whether a control-relative point lies on the box of the current state.
    int IsOnBox(int x, int y) const;

    unsigned char checked;
    int uncheckedFrameWidth;
    int checkedFrameWidth;
    int uncheckedFrameHeight;
    int checkedFrameHeight;
    CheckStyle* style;  // owned
};
