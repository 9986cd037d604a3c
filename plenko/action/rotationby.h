#pragma once

#include "plenko/action/rotationto.h"
#include "plenko/base/export.h"

namespace plenko {

/// Turns its node by a delta (degrees, counterclockwise) spread over the
/// duration with RotationTo's timing: delta / (60 × duration) added to the
/// current rotation per update. The last update makes the turn whole: alone,
/// the node ends exactly at its angle of the first update plus the delta;
/// beside other turns it keeps what they added and adds the rest of this
/// delta, so the turns still sum up. A duration <= 0 adds the whole delta
/// at the first update. Ownership: create() returns an autoreleased action.
class PLENKO_API RotationBy : public RotationTo {
public:
    /// new RotationBy, autoreleased; delta in degrees, duration in seconds.
    static RotationBy* create(float delta, float duration);

protected:
    /// Use create(); delta in degrees, duration in seconds.
    RotationBy(float delta, float duration);
};

} // namespace plenko
