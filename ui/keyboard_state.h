#pragma once
// What the keyboard does to the focus of a drawn window, apart from any window or drawing so
// that a test can feed it any key sequence: Tab and Shift+Tab move the focus, Space presses
// the focused button or box, Enter presses the focused button; every other key goes on to the
// controls as before (the edit keeps all of its keys).
#include <windows.h>

#include "ui/access_facts.h"

enum UIKeyboardAction {
    kKeyboardPass,           // not a focus key: the key walk offers it to the controls
    kKeyboardFocusNext,
    kKeyboardFocusPrevious,
    kKeyboardPress,          // the focused control's default action
    kKeyboardSwallow,        // the character of a key already acted on
};

class UIKeyboardState {
public:
    // message is WM_KEYDOWN, WM_KEYUP or WM_CHAR with its wParam; repeat is the key's
    // auto-repeat (bit 30 of lParam); focusedRole is that of the control holding the focus
    // (kAccessRoleNone without one); hasStops whether Tab has anywhere to go.
    UIKeyboardAction Decide(UINT message, WPARAM key, int shiftDown, int repeat,
                            UIAccessRole focusedRole, int hasStops);

    // Whether the focus cue is drawn: from the first Tab on, as the platform shows its
    // keyboard cues only once the keyboard was used to move around. A mouse user never sees it.
    int CuesShown() const { return cuesShown; }

private:
    wchar_t pendingChar = 0;  // the character the key acted on will still bring
    int cuesShown = 0;
};
