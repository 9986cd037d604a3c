/*
 * Turns a node through the shared interpolation, at the pace that advance sets.
 */
#include "plenko/action/rotationto.h"

#include "plenko/action/internal/interpolation.h"
#include "plenko/node/node.h"

namespace plenko {

RotationTo* RotationTo::create(float angle, float duration)
{
    RotationTo* action = new RotationTo(angle, duration);
    action->autorelease();
    return action;
}

RotationTo::RotationTo(float angle, float duration) : step(0.0f), end(angle), reached(0.0f), relative(false)
{
    this->duration = duration;
}

void RotationTo::update()
{
    const Step progress = advance(Ending::AtDuration);
    if (progress == Step::Hold)
        return;
    if (!started) {
        started = true;
        // The step comes from the plain difference of the angles, with no search for the shorter
        // way: from 350 to 10 the node turns back through 340 degrees.
        beginInterpolation(target->getRotation(), duration, relative, step, end, reached);
    }
    target->setRotation(interpolate(target->getRotation(), progress == Step::Last, relative, step, end, reached));
}

} // namespace plenko
