/*
 * Prepares RotationTo's fields for a turn by a delta, which RotationTo::update then steps through.
 */
#include "plenko/action/rotationby.h"

namespace plenko {

RotationBy* RotationBy::create(float delta, float duration)
{
    RotationBy* action = new RotationBy(delta, duration);
    action->autorelease();
    return action;
}

RotationBy::RotationBy(float delta, float duration) : RotationTo(delta, duration)
{
    relative = true;
    // Without a positive duration step keeps the 0 set by RotationTo's constructor, which avoids
    // dividing by zero.
    if (duration > 0.0f)
        step = delta / (60.0f * duration);
}

} // namespace plenko
