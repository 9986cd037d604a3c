#pragma once

#include "plenko/base/keycode.h"

namespace plenko {

/// The modifier keys held at one moment; either key of a pair (left or
/// right Shift, say) counts.
struct KeyModifiers {
    bool shift = false;   ///< a Shift key
    bool control = false; ///< a Control key
    bool alt = false;     ///< an Alt key
    bool super = false;   ///< a Super (Windows, Command) key

    /// True when the same keys are held.
    bool operator==(const KeyModifiers& other) const
    {
        return shift == other.shift && control == other.control && alt == other.alt && super == other.super;
    }
    /// True when the held keys differ.
    bool operator!=(const KeyModifiers& other) const { return !(*this == other); }
};

/// One key going down (pressed) or up, or one character typed, as the
/// window system reported it. Typed characters follow the keyboard's layout
/// and the modifiers (Shift and a gives 'A'); they arrive right after the
/// key press that typed them.
struct KeyEvent {
    /// Which key; UNKNOWN for a key the engine has no name for, and for a
    /// typed character.
    KeyCode key;
    /// True when the key went down, false when it went up (and for a typed
    /// character).
    bool pressed;
    /// The modifier keys held once this change has happened: a modifier key
    /// going down counts itself, one going up no longer does.
    KeyModifiers modifiers = {};
    /// The Unicode code point typed, or 0 when this is a key change. The
    /// window system reports no control characters, so a typed character is
    /// never 0.
    char32_t character = 0;

    /// True for a typed character, false for a key change.
    bool isText() const { return character != 0; }
};

} // namespace plenko
