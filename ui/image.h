#pragma once
// CUIImage: a picture stretched over the control. Clicks count as consumed only when a
// listener says so, so a page under a plain picture still sees them.
#include "ui/control.h"
#include "ui/styles.h"

class CUIImage : public CUIControl {
public:
    CUIImage();
    ~CUIImage() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const ImageStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int SetStyle(const void* style) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    virtual int GetStyle(ImageStyle** out);

protected:
    int imageWidth, imageHeight;
    ImageStyle* style;  // owned
};
