#include "plenko/action/rotationto.h"

#include "plenko/node/node.h"

namespace plenko {

RotationTo* RotationTo::create(float angle, float duration)
{
    RotationTo* action = new RotationTo(angle, duration);
    action->autorelease();
    return action;
}

RotationTo::RotationTo(float angle, float duration) : step(angle)
{
    this->duration = duration;
}

void RotationTo::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // Arrive at once: RotationBy (started at construction) holds the
        // whole delta, RotationTo the angle.
        target->setRotation(started ? target->getRotation() + step : step);
        done = true;
        return;
    }
    if (!started) {
        started = true;
        step = (step - target->getRotation()) / (60.0f * duration);
    }
    elapsed += frameTime;
    if (elapsed >= duration) {
        elapsed = 0.0f;
        done = true;
        return;
    }
    target->setRotation(target->getRotation() + step);
}

} // namespace plenko
