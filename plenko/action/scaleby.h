#pragma once

#include "plenko/action/scaleto.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// Adds a delta to its node's scale, spread over the duration with
/// ScaleTo's timing: delta / (60 × duration) added to the current scale per
/// update. The last update makes the change whole: alone, the node ends
/// exactly at its scale of the first update plus the delta; beside other
/// scalings it keeps what they added and adds the rest of this delta. A
/// duration <= 0 adds the whole delta at the first update.
/// Ownership: create() returns an autoreleased action.
class PLENKO_API ScaleBy : public ScaleTo {
public:
    /// new ScaleBy adding delta (x, y), autoreleased; duration in seconds.
    static ScaleBy* create(const Vec2& delta, float duration);
    /// The same with the delta (delta, delta).
    static ScaleBy* create(float delta, float duration);

protected:
    /// Use create(); duration in seconds.
    ScaleBy(const Vec2& delta, float duration);
};

} // namespace plenko
