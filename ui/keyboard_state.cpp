#include "ui/keyboard_state.h"

static int IsPressable(UIAccessRole role) {
    return role == kAccessRolePushButton || role == kAccessRoleCheckButton;
}

UIKeyboardAction UIKeyboardState::Decide(UINT message, WPARAM key, int shiftDown, int repeat,
                                         UIAccessRole focusedRole, int hasStops) {
    if (message == WM_CHAR) {
        // The platform turns Tab, Space and Enter into characters too; once the key moved the
        // focus or pressed a control, its character must not also reach the edit.
        wchar_t expected = pendingChar;
        pendingChar = 0;
        return expected && static_cast<wchar_t>(key) == expected ? kKeyboardSwallow : kKeyboardPass;
    }
    if (message != WM_KEYDOWN) return kKeyboardPass;
    pendingChar = 0;
    UIKeyboardAction action = kKeyboardPass;
    wchar_t character = 0;
    if (key == VK_TAB && hasStops) {
        action = shiftDown ? kKeyboardFocusPrevious : kKeyboardFocusNext;
        character = L'\t';
        cuesShown = 1;
    } else if (key == VK_SPACE && IsPressable(focusedRole)) {
        // Held down, the key repeats: one press per stroke, as with the mouse.
        action = repeat ? kKeyboardSwallow : kKeyboardPress;
        character = L' ';
    } else if (key == VK_RETURN && focusedRole == kAccessRolePushButton) {
        action = repeat ? kKeyboardSwallow : kKeyboardPress;
        character = L'\r';
    }
    pendingChar = character;
    return action;
}
