#pragma once

#include "plenko/action/rotationto.h"
#include "plenko/base/export.h"

namespace plenko {

/// Turns its node by a delta (degrees, counterclockwise) spread over the
/// duration with RotationTo's timing: delta / (60 × duration) per update.
/// A duration <= 0 adds the whole delta at the first update.
/// Ownership: create() returns an autoreleased action.
class PLENKO_API RotationBy : public RotationTo {
public:
    /// new RotationBy, autoreleased; delta in degrees, duration in seconds.
    static RotationBy* create(float delta, float duration);

protected:
    /// Use create(); delta in degrees, duration in seconds.
    RotationBy(float delta, float duration);
};

} // namespace plenko
