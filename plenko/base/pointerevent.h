#pragma once

namespace plenko {

/// One change of the pointer as the window system reported it: a move, or
/// the left button going down or up. Positions are the game's design pixels
/// (window pixels while the window has its design size; see GLView), counted
/// as the window system counts (origin at the top-left corner, y down).
struct PointerEvent {
    /// What changed.
    enum class Kind {
        Move,    ///< the pointer moved to (x, y)
        Press,   ///< the left button went down with the pointer at (x, y)
        Release, ///< the left button went up with the pointer at (x, y)
    };
    /// What changed.
    Kind kind;
    /// Where the pointer was, in design pixels from the left edge.
    double x;
    /// Where the pointer was, in design pixels from the top edge.
    double y;
};

} // namespace plenko
