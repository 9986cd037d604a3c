#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Moves its node towards a destination (pixels, in the parent's space) by
/// a fixed step per 1/60 s update. The start position is read at the first
/// update, and every step adds to the position the node has at that moment,
/// so other moves combine with it. Ends on the update where the elapsed time
/// exceeds the duration, without a final correction: the step count follows
/// float accumulation (a 0.5 s move makes 29 of its 30 steps).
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

    /// The destination until the first update, then the per-update step
    /// (for MoveBy always the per-update step).
    Vec2 step;
};

} // namespace plenko
