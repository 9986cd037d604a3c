/*
 * Turns a node with the same set-up and stepping as a move, but on a single float. The start angle
 * is read on the first update that is not held, and RotationBy shares the code through relative.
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

RotationTo::RotationTo(float angle, float duration)
    : step(0.0f), end(angle), reached(0.0f), origin(0.0f), given(angle), relative(false)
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
        // Angles are subtracted as they are: from 350 to 10 the step is spread over -340 degrees,
        // not the shorter 20. From 0 to 90 in 0.1 s it is 15 per update.
        beginInterpolation(target->getRotation(), duration, relative, step, end, reached);
        origin = reached;
    }
    const bool last = progress == Step::Last;
    if (eased)
        target->setRotation(interpolateEased(target->getRotation(), last, relative, origin, end,
                                             progressAt(elapsed / duration), reached));
    else
        target->setRotation(interpolate(target->getRotation(), last, relative, step, end, reached));
}

void RotationTo::restart()
{
    Action::restart();
    // The first update of a relative run overwrites end, so the delta has to come back from given
    // before the next one.
    end = given;
}

} // namespace plenko
