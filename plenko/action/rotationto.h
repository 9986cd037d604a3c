#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"

namespace plenko {

/// Turns its node to an angle (degrees, counterclockwise) by a fixed step
/// per 1/60 s update. The start angle is read at the first update and each
/// step adds to the node's current rotation, so turns combine. The update on
/// which the elapsed time reaches the duration is the last one and sets the
/// angle exactly, whatever else turned the node meanwhile (a 0.1 s turn
/// makes 5 steps of 1/6 and lands with the 6th update). A duration <= 0
/// sets the angle at the first update. Ownership: create() returns an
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
    /// Also puts end back to the value it was made with.
    void restart() override;

    /// The per-update step in degrees: for RotationTo known from the first
    /// update, for RotationBy from construction.
    float step;
    /// The angle the last update sets; for RotationBy the delta until the
    /// first update, then start + delta.
    float end;
    /// The angle the steps alone have reached (see RotationBy).
    float reached;
    /// The value the action started from (for easing).
    float origin;
    /// end as the action was made with it (for restart).
    float given;
    /// True for RotationBy: end is relative to the start.
    bool relative;
};

} // namespace plenko
