#pragma once

#include "plenko/base/keycode.h"

namespace plenko {

/// One key going down (pressed) or up, as the window system reported it.
struct KeyEvent {
    KeyCode key;
    bool pressed;
};

} // namespace plenko
