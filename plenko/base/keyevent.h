#pragma once

#include "plenko/base/keycode.h"

namespace plenko {

/// One key going down (pressed) or up, as the window system reported it.
struct KeyEvent {
    /// Which key; UNKNOWN for a key the engine has no name for.
    KeyCode key;
    /// True when the key went down, false when it went up.
    bool pressed;
};

} // namespace plenko
