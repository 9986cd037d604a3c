/*
 * Sets up MoveTo's fields for a relative move and leaves the stepping to MoveTo::update.
 */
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
    relative = true;
    // beginInterpolation leaves step alone for relative moves, so it is computed here: 60 pixels
    // over 0.5 s give 2 per update.
    if (duration > 0.0f)
        step = delta / (60.0f * duration);
}

} // namespace plenko
