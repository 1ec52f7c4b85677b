#pragma once
// CUIProgress: a progress bar drawn from a three-slice track image and a stretched fill
// image, with the percentage centred on it.
#include "ui/control.h"
#include "ui/styles.h"

class CUIProgress : public CUIControl {
public:
    CUIProgress();
    ~CUIProgress() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const ProgressStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int SetStyle(const void* style) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    virtual int GetStyle(ProgressStyle** out);

    // Sets the percentage (callers pass 0 to 100); repaints and tells the listener only when
    // the value changes.
    void SetPos(unsigned newPos);
    unsigned GetPos() const { return pos; }

    // The width of the filled part of a track width pixels wide at percentage pos, with the
    // given horizontal inset; 0 at 0 %.
    static float FillWidth(int width, int insetX, unsigned pos);
    // The percentage text's colour at pos.
    static COLORREF TextColor(const ProgressStyle& style, unsigned pos);

protected:
    unsigned pos;
    int fillWidth, fillHeight;
    int trackFrameWidth, trackHeight;
    ProgressStyle* style;  // owned
};
