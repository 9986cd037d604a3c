#pragma once

#include "plenko/action/moveto.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Moves its node by a delta (pixels) spread over the duration, one fixed
/// step per 1/60 s update, with MoveTo's timing: the step is delta / (60 ×
/// duration), and the last step is not taken when float accumulation runs
/// past the duration first. A duration <= 0 adds the whole delta at the
/// first update. Ownership: create() returns an autoreleased action.
class PLENKO_API MoveBy : public MoveTo {
public:
    /// new MoveBy, autoreleased; duration in seconds.
    static MoveBy* create(const Vec2& delta, float duration);

    /// delta in pixels, duration in seconds.
    MoveBy(const Vec2& delta, float duration);
};

} // namespace plenko
