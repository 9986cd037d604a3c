/*
 * Moves a node's position through the shared interpolation helpers. The first update that is not
 * held reads the start position and completes step or end; later ones build on the position the
 * node has by then. MoveBy runs this same code with relative set.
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

MoveTo::MoveTo(const Vec2& destination, float duration) : end(destination), given(destination), relative(false)
{
    this->duration = duration;
}

void MoveTo::update()
{
    // Only a time past the duration ends a move, so one whose elapsed time meets the duration
    // exactly gets one more update.
    const Step progress = advance(Ending::PastDuration);
    if (progress == Step::Hold)
        return;
    if (!started) {
        started = true;
        beginInterpolation(target->getPosition(), duration, relative, step, end, reached);
        origin = reached;
    }
    const bool last = progress == Step::Last;
    if (eased)
        target->setPosition(interpolateEased(target->getPosition(), last, relative, origin, end,
                                             progressAt(elapsed / duration), reached));
    else
        target->setPosition(interpolate(target->getPosition(), last, relative, step, end, reached));
}

void MoveTo::restart()
{
    Action::restart();
    // A relative run has turned end into start + delta. With delta 10 from x 5 it holds 15; left
    // so, a second run would aim for 30 instead of 25.
    end = given;
}

} // namespace plenko
