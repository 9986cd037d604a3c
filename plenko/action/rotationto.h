#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"

namespace plenko {

/// Turns its node towards an angle (degrees, counterclockwise) by a fixed
/// step per 1/60 s update. The start angle is read at the first update and
/// each step adds to the node's current rotation, so turns combine. Ends on
/// the update where the elapsed time reaches the duration, without a final
/// correction (a 0.1 s turn makes 5 of its 6 steps). A duration <= 0 sets
/// the angle at the first update. Ownership: create() returns an
/// autoreleased action; Node::runAction keeps it. Frame-loop thread only.
class PLENKO_API RotationTo : public Action {
public:
    /// new RotationTo, autoreleased; angle in degrees, duration in seconds.
    static RotationTo* create(float angle, float duration);

protected:
    /// Use create(); angle in degrees, duration in seconds.
    RotationTo(float angle, float duration);
    /// One 1/60 s step, as the class comment describes; a paused turn waits.
    void update() override;

    /// The target angle until the first update, then the per-update step
    /// (for RotationBy always the per-update step).
    float step;
};

} // namespace plenko
