#pragma once

#include "engine/event/Event.h"

namespace engine {

/// A key pressed or released. The game relies on exactly two codes: 6 for the back key (also Escape
/// on desktops) and 7 for Backspace; the rest are for desktop play and tools.
class EventKeyboard : public Event {
public:
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_ENTER = 9,
        KEY_SPACE = 10,
        KEY_LEFT_ARROW = 11,
        KEY_RIGHT_ARROW = 12,
        KEY_UP_ARROW = 13,
        KEY_DOWN_ARROW = 14,
        KEY_MENU = 15,
        /// Letters and digits map to KEY_A + (letter - 'a') and KEY_0 + digit.
        KEY_A = 100,
        KEY_Z = 125,
        KEY_0 = 130,
        KEY_9 = 139,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

} // namespace engine
