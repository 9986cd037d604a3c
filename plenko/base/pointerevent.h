#pragma once

#include "plenko/base/keyevent.h"

namespace plenko {

/// The mouse buttons the engine reports; other buttons of a mouse are
/// ignored.
enum class MouseButton {
    Left,   ///< the primary button (the one touch listeners follow)
    Right,  ///< the secondary button
    Middle, ///< the wheel's button
};

/// One change of the pointer as the window system reported it: a move, a
/// button going down or up, a turn of the wheel, or the pointer entering or
/// leaving the window. Positions are the game's design pixels (window
/// pixels while the window has its design size; see GLView), counted as the
/// window system counts (origin at the top-left corner, y down).
struct PointerEvent {
    /// What changed.
    enum class Kind {
        Move,    ///< the pointer moved to (x, y)
        Press,   ///< button went down with the pointer at (x, y)
        Release, ///< button went up with the pointer at (x, y)
        Scroll,  ///< the wheel turned by (scrollX, scrollY) with the pointer at (x, y)
        Enter,   ///< the pointer came into the window
        Leave,   ///< the pointer went out of the window
    };
    /// What changed.
    Kind kind;
    /// Where the pointer was, in design pixels from the left edge.
    double x;
    /// Where the pointer was, in design pixels from the top edge.
    double y;
    /// The button of a Press or Release; Left for the other kinds.
    MouseButton button = MouseButton::Left;
    /// A Scroll's horizontal steps (positive to the right); 0 otherwise.
    double scrollX = 0.0;
    /// A Scroll's vertical steps (positive away from the user); 0 otherwise.
    double scrollY = 0.0;
    /// The modifier keys held when it happened.
    KeyModifiers modifiers = {};
};

} // namespace plenko
