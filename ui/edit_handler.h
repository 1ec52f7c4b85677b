#pragma once
// How the edit tells its page about its text: every change (a typed character, a backspace, a
// paste, and SetText, also the first one while the edit is created) and the Enter key.
class CUIEdit;

class CUIEditHandler {
public:
    virtual int OnTextChanged(CUIEdit* edit) { return 0; }
    // Enter pressed while the edit has the focus; the result is the key's result, so non-zero
    // ends the key walk.
    virtual int OnEnter(CUIEdit* edit) { return 0; }

protected:
    ~CUIEditHandler() = default;
};
