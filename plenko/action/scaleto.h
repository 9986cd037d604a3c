#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Scales its node to a scale by a fixed step per 1/60 s update. The start
/// scale is read at the first update and each step adds to the node's
/// current scale, so scalings combine. The update on which the elapsed time
/// reaches the duration is the last one and sets the scale exactly,
/// whatever else scaled the node meanwhile. A duration <= 0 sets the scale
/// at the first update. Ownership: create() returns an autoreleased action;
/// Node::runAction keeps it. Frame-loop thread only.
class PLENKO_API ScaleTo : public Action {
public:
    /// new ScaleTo to scale (x, y factors), autoreleased; duration in seconds.
    static ScaleTo* create(const Vec2& scale, float duration);
    /// The same with the scale (scale, scale).
    static ScaleTo* create(float scale, float duration);

protected:
    /// Use create(); duration in seconds.
    ScaleTo(const Vec2& scale, float duration);
    /// One 1/60 s step, as the class comment describes; a paused scaling waits.
    void update() override;
    /// Also puts end back to the value it was made with.
    void restart() override;

    /// The per-update step: for ScaleTo known from the first update, for
    /// ScaleBy from construction.
    Vec2 step;
    /// The scale the last update sets; for ScaleBy the delta until the
    /// first update, then start + delta.
    Vec2 end;
    /// The scale the steps alone have reached (see ScaleBy).
    Vec2 reached;
    /// The value the action started from (for easing).
    Vec2 origin;
    /// end as the action was made with it (for restart).
    Vec2 given;
    /// True for ScaleBy: end is relative to the start.
    bool relative;
};

} // namespace plenko
