#pragma once
// The part every styled control shares: it owns a copy of the page's style record, made when
// the style is applied at creation, and hands out a pointer to it. Base is CUIControl or a
// class derived from it.
#include "ui/control.h"
#include "ui/styles.h"

template <typename Style, typename Base>
class CUIStyledControl : public Base {
public:
    ~CUIStyledControl() override { delete style; }

    // Create with a record of this control's own style type.
    int Create(CUIView* page, int id, int x, int y, int width, int height, int visible,
               int enabled, int reserved, const Style* record) {
        return CUIControl::Create(page, id, x, y, width, height, visible, enabled, reserved, record);
    }

    // A control without its record refuses to be created.
    int OnCreate() override { return style != nullptr; }

    int SetStyle(const void* record) override {
        Style* copy = CopyStyleRecord<Style>(record);
        if (!copy) return 0;
        delete style;
        style = copy;
        MeasureImages();
        return 1;
    }

    // The control's own record; also on a detached control. 0 when there is none.
    virtual int GetStyle(Style** out) {
        if (!out || !style) return 0;
        *out = style;
        return 1;
    }

protected:
    CUIStyledControl() : style(nullptr) {}
    // Measures the record's images; called whenever the record is replaced.
    virtual void MeasureImages() {}
    void ReleaseStyle() {
        delete style;
        style = nullptr;
    }

    Style* style;  // owned
};
