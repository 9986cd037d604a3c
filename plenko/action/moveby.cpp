#include "plenko/action/moveby.h"

namespace plenko {

MoveBy* MoveBy::create(const Vec2& delta, float duration)
{
    MoveBy* action = new MoveBy(delta, duration);
    action->autorelease();
    return action;
}

MoveBy::MoveBy(const Vec2& delta, float duration) : MoveTo(delta, duration)
{
    // The step is known now, so the first update must not recompute it; with
    // no duration the whole delta is kept and added at once.
    if (duration > 0.0f)
        step.div(60.0f * duration);
    started = true;
}

} // namespace plenko
