#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Moves its node to a destination (pixels, in the parent's space) by a
/// fixed step per 1/60 s update. The start position is read at the first
/// update, and every step adds to the position the node has at that moment,
/// so other moves combine with it. The update on which the elapsed time
/// passes the duration is the last one and puts the node exactly on the
/// destination, whatever else moved it meanwhile: a 0.5 s move makes 29
/// steps of 1/30 and lands with the 30th update, a 1 s move makes 60 steps
/// and lands (correcting float rounding) with the 61st.
/// A duration <= 0 puts the node on the destination at the first update.
/// Ownership: create() returns an autoreleased action; Node::runAction
/// keeps it. Frame-loop thread only.
class PLENKO_API MoveTo : public Action {
public:
    /// new MoveTo, autoreleased; duration in seconds.
    static MoveTo* create(const Vec2& destination, float duration);

    /// An action with no destination (the origin) and no duration.
    MoveTo();
    /// destination in pixels, duration in seconds.
    MoveTo(const Vec2& destination, float duration);

protected:
    /// One 1/60 s step, as the class comment describes; a paused move waits.
    void update() override;
    /// Also puts end back to the value it was made with.
    void restart() override;

    /// The per-update step: for MoveTo known from the first update, for
    /// MoveBy from construction.
    Vec2 step;
    /// Where the last update puts the node: the destination; for MoveBy the
    /// delta until the first update, then start + delta.
    Vec2 end;
    /// The position the steps alone have reached (see MoveBy).
    Vec2 reached;
    /// The value the action started from (for easing).
    Vec2 origin;
    /// end as the action was made with it (for restart).
    Vec2 given;
    /// True for MoveBy: end is relative to the start.
    bool relative;
};

} // namespace plenko
