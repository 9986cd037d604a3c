/*
 * Prepares ScaleTo's fields for a change that is added, not multiplied: scale 2 with delta 0.5
 * ends at 2.5.
 */
#include "plenko/action/scaleby.h"

namespace plenko {

ScaleBy* ScaleBy::create(const Vec2& delta, float duration)
{
    ScaleBy* action = new ScaleBy(delta, duration);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::create(float delta, float duration)
{
    return create(Vec2(delta, delta), duration);
}

ScaleBy::ScaleBy(const Vec2& delta, float duration) : ScaleTo(delta, duration)
{
    // Makes beginInterpolation treat end as a delta and keep the step computed below.
    relative = true;
    if (duration > 0.0f)
        step = delta / (60.0f * duration);
}

} // namespace plenko
