#pragma once
// The part that buttons, texts and check boxes share: a visual state that follows the mouse
// and the enabled flag and picks the image frame, text colour and font.
#include "ui/control.h"
#include "ui/styles.h"

class CUIStatefulControl : public CUIControl {
public:
    int OnEnabled() override { return SetState(kStateNormal); }
    int OnDisabled() override { return SetState(kStateDisabled); }
    int OnMouseEnter() override { return SetState(kStateHover); }
    int OnMouseLeave() override { return SetState(kStateNormal); }
    int OnLButtonDown(int keys, int x, int y) override { return SetState(kStatePressed); }
    // A button or box holds the keyboard focus without a caret: only the focus cue shows it. A
    // control a person cannot focus (a text) refuses it.
    int OnSetFocus(int x, int y, int width, int height) override {
        UIAccessFacts facts;
        DescribeAccess(&facts);
        if (!facts.focusable) return 0;
        focused = 1;
        Invalidate();
        return 1;
    }
    int OnKillFocus() override {
        focused = 0;
        Invalidate();
        return 1;
    }

    int GetState() const { return state; }

protected:
    CUIStatefulControl() : state(kStateNormal) {}
    // Sets the state and repaints; 1.
    int SetState(unsigned char newState) {
        state = newState;
        Invalidate();
        return 1;
    }

    // The left button came up over the control: hovered again, and a click to report. The
    // handler may destroy the control, so nothing touches it afterwards.
    template <typename Handler>
    int ReleaseWithClick(Handler* handler) {
        SetState(kStateHover);
        if (handler) handler->OnClick(this);
        return 1;
    }
    template <typename Handler>
    int ReportDoubleClick(Handler* handler) {
        if (handler) handler->OnDoubleClick(this);
        return 1;
    }

    unsigned char state;
};
