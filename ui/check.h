#pragma once
// CUICheck: a check box drawn from two image strips (unchecked, checked) of four frames each,
// with a caption beside the box. Only a release on the box itself toggles it.
#include "ui/stateful.h"
#include "ui/styled.h"

class CUICheck : public CUIStyledControl<CheckStyle, CUIStatefulControl> {
public:
    CUICheck();

    int OnLButtonUp(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    void DescribeAccess(UIAccessFacts* facts) override;
    // Toggles the box, as a click on the box does.
    int DoDefaultAction() override;

    // Sets or clears the box and tells the handler; 0 when it already is that way.
    virtual int SetCheck(int checked);
    virtual int GetCheck(int* out);

protected:
    void MeasureImages() override;
    // Whether a control-relative point lies on the box of the current state.
    int IsOnBox(int x, int y) const;
    // Tells the handler what the box now is. The handler may destroy the box.
    void NotifyCheck();

    unsigned char checked;
    int uncheckedFrameWidth;
    int checkedFrameWidth;
    int uncheckedFrameHeight;
    int checkedFrameHeight;
};
