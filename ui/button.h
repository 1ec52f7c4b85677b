#pragma once
// CUIButton: an image button with a caption. Its image is a strip of four frames, one per
// visual state; the click is reported when the left button is released over it.
#include "ui/stateful.h"

class CUIButton : public CUIStatefulControl {
public:
    CUIButton();
    ~CUIButton() override;

    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const ButtonStyle* style) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, style);
    }

    int OnCreate() override;
    int SetStyle(const void* style) override;
    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;

    virtual int SetText(const wchar_t* text);
    // Copies the caption into buffer (capacity characters with the terminator).
    virtual int GetText(wchar_t* buffer, size_t capacity);
    virtual int SetTextColors(const COLORREF colors[kStateCount]);
    virtual int GetTextColors(COLORREF colors[kStateCount]);
    virtual int SetFonts(const HFONT fonts[kStateCount]);
    virtual int GetFonts(HFONT fonts[kStateCount]);
    virtual int SetTextRects(const RECT rects[kStateCount]);
    virtual int GetTextRects(RECT rects[kStateCount]);
    virtual int SetImage(UIImage* image);
    virtual int GetImage(UIImage** out);
    // The control's own record; works on a detached control too. 0 when there is none.
    virtual int GetStyle(ButtonStyle** out);

    int GetFrameWidth() const { return frameWidth; }
    int GetFrameHeight() const { return frameHeight; }

protected:
    void MeasureFrames();

    int frameWidth;
    int frameHeight;
    ButtonStyle* style;  // owned
};
