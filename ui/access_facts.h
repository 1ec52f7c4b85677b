#pragma once
// What a control is to a keyboard user and to a screen reader: its role, name, value and
// state, gathered by the control itself (CUIControl::DescribeAccess) so that the focus walk and
// the accessible tree ask one place.
#include <windows.h>

enum UIAccessRole {
    kAccessRoleNone,  // not shown to a screen reader
    kAccessRolePushButton,
    kAccessRoleCheckButton,
    kAccessRoleEditableText,
    kAccessRoleProgressBar,
    kAccessRoleStaticText,
    kAccessRoleGraphic,
};

struct UIAccessFacts {
    UIAccessRole role = kAccessRoleNone;
    // The caption; a name the page gave the control replaces it. Never null.
    const wchar_t* name = L"";
    // The live value (the edit's text, the bar's percentage); null when the control has none.
    const wchar_t* value = nullptr;
    wchar_t valueText[8] = {};  // storage for a value made up on the spot
    // What the default action does, as a screen reader says it; null without one.
    const wchar_t* action = nullptr;
    int checked = 0;
    // Whether the control can hold the keyboard focus (buttons, boxes, the edit).
    int focusable = 0;
};
