#pragma once

#include "plenko/action/moveto.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Moves its node by a delta (pixels) spread over the duration with
/// MoveTo's timing: delta / (60 × duration) added to the current position
/// per update. The last update makes the move whole: alone, the node ends
/// exactly at the position it had at the first update plus the delta.
/// Beside other moves (or a position set from outside) the last update
/// keeps what they changed and adds the rest of this delta, so two MoveBy
/// actions of 30 and 60 pixels still move the node by 90 in all. A MoveTo
/// running at the same time ends on its destination instead, as it is told.
/// A duration <= 0 adds the whole delta at the first update.
/// Ownership: create() returns an autoreleased action.
class PLENKO_API MoveBy : public MoveTo {
public:
    /// new MoveBy, autoreleased; duration in seconds.
    static MoveBy* create(const Vec2& delta, float duration);

    /// delta in pixels, duration in seconds.
    MoveBy(const Vec2& delta, float duration);
};

} // namespace plenko
