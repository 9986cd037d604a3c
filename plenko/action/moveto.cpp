/*
 * Moves a node by reading its position, passing it through the shared interpolation and writing
 * the result back.
 */
#include "plenko/action/moveto.h"

#include "plenko/action/internal/interpolation.h"
#include "plenko/node/node.h"

namespace plenko {

MoveTo* MoveTo::create(const Vec2& destination, float duration)
{
    MoveTo* action = new MoveTo(destination, duration);
    action->autorelease();
    return action;
}

MoveTo::MoveTo() : relative(false)
{
}

MoveTo::MoveTo(const Vec2& destination, float duration) : end(destination), relative(false)
{
    this->duration = duration;
}

void MoveTo::update()
{
    const Step progress = advance(Ending::PastDuration);
    if (progress == Step::Hold)
        return;
    if (!started) {
        started = true;
        // Must run once per action: for a relative move it turns end from the delta into start +
        // delta, and a second run would add the start again.
        beginInterpolation(target->getPosition(), duration, relative, step, end, reached);
    }
    target->setPosition(interpolate(target->getPosition(), progress == Step::Last, relative, step, end, reached));
}

} // namespace plenko
