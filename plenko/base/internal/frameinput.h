#pragma once

#include <vector>

#include "plenko/base/gamepad.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/pointerevent.h"

namespace plenko {

class GLView;

// Everything one frame's input step hands the event dispatcher: the pointer
// changes and the keys in the order they happened, and where the pointer
// stood (window system's coordinates, design pixels), which the dispatcher
// takes only at its first step, as the position the window opened with.
// A recording writes this down and a replay makes it up from the file, so
// the dispatcher's state (cursor, buttons, modifiers, keys held) is rebuilt
// from the same records either way. Internal.
struct FrameInput {
    double cursorX = 0.0;
    double cursorY = 0.0;
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;
    // The gamepads' changes, after the keys.
    std::vector<GamepadEvent> pads;

    // Empties the view's queues into a FrameInput.
    static FrameInput takeFrom(GLView& view);
};

} // namespace plenko
