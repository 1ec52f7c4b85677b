#pragma once
// The small interfaces through which controls report user actions to their page. A page
// implements the ones it needs; the results are ignored by the controls. A handler tells the
// controls apart by asking the reporting control's GetId.
class CUIControl;
class CUIProgress;

class CUIButtonHandler {
public:
    // The left button was released over the button.
    virtual int OnClick(CUIControl* control) { return 0; }
    virtual int OnDoubleClick(CUIControl* control) { return 0; }

protected:
    ~CUIButtonHandler() = default;
};

class CUITextHandler {
public:
    virtual int OnClick(CUIControl* control) { return 0; }
    virtual int OnDoubleClick(CUIControl* control) { return 0; }

protected:
    ~CUITextHandler() = default;
};

class CUICheckHandler {
public:
    virtual int OnChecked(CUIControl* control) { return 0; }
    virtual int OnUnchecked(CUIControl* control) { return 0; }

protected:
    ~CUICheckHandler() = default;
};

// Told of every change of a progress bar's position.
class CUIProgressListener {
public:
    virtual int OnPosChanged(CUIProgress* progress, unsigned pos) { return 0; }

protected:
    ~CUIProgressListener() = default;
};

// Told of clicks on an image; its OnClick result is the click's result, so a listener decides
// whether the click counts as consumed.
class CUIImageListener {
public:
    virtual int OnClick(CUIControl* control) { return 0; }
    virtual int OnDoubleClick(CUIControl* control) { return 0; }

protected:
    ~CUIImageListener() = default;
};
