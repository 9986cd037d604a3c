#include "plenko/action/moveto.h"

#include "plenko/node/node.h"

namespace plenko {

MoveTo* MoveTo::create(const Vec2& destination, float duration)
{
    MoveTo* action = new MoveTo(destination, duration);
    action->autorelease();
    return action;
}

MoveTo::MoveTo()
{
}

MoveTo::MoveTo(const Vec2& destination, float duration) : step(destination)
{
    this->duration = duration;
}

void MoveTo::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // No time to interpolate over: arrive at once. A MoveBy (started at
        // construction) holds the whole delta here, a MoveTo the destination.
        Vec2 end = step;
        if (started)
            end.add(target->getPosition());
        target->setPosition(end);
        done = true;
        return;
    }
    if (!started) {
        started = true;
        step.sub(target->getPosition());
        step.div(60.0f * duration);
    }
    elapsed += frameTime;
    if (elapsed > duration) {
        elapsed = 0.0f;
        done = true;
        return;
    }
    Vec2 position = target->getPosition();
    position.add(step);
    target->setPosition(position);
}

} // namespace plenko
