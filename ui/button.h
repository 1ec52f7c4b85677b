#pragma once
// CUIButton: an image button with a caption. Its image is a strip of four frames, one per
// visual state; the click is reported when the left button is released over it.
#include "ui/stateful.h"
#include "ui/styled.h"

class CUIButton : public CUIStyledControl<ButtonStyle, CUIStatefulControl> {
public:
    CUIButton();

    int OnLButtonUp(int keys, int x, int y) override;
    int OnLButtonDblClk(int keys, int x, int y) override;
    int OnPaint(UIGraphics* graphics, int x, int y, int width, int height) override;
    int OnDestroy() override;
    void DescribeAccess(UIAccessFacts* facts) override;
    // Reports a click to the handler.
    int DoDefaultAction() override;

    virtual int SetText(const wchar_t* text);
    // Copies the caption into buffer (capacity characters with the terminator).
    virtual int GetText(wchar_t* buffer, size_t capacity);
    virtual int SetTextColors(const COLORREF colors[kStateCount]);
    virtual int GetTextColors(COLORREF colors[kStateCount]);
    virtual int SetFonts(const HFONT fonts[kStateCount]);
    virtual int GetFonts(HFONT fonts[kStateCount]);
    virtual int SetTextRects(const RECT rects[kStateCount]);
    virtual int GetTextRects(RECT rects[kStateCount]);
    // Replaces the strip and measures its frames.
    virtual int SetImage(UIImage* image);
    virtual int GetImage(UIImage** out);

    int GetFrameWidth() const { return frameWidth; }

protected:
    void MeasureImages() override;

    int frameWidth;
    int frameHeight;

private:
    template <typename T>
    int ReplacePerState(T (ButtonLook::*field)[kStateCount], const T* values);
    template <typename T>
    int ReadPerState(T (ButtonLook::*field)[kStateCount], T* out);
};
