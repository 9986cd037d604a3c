/*
 * Scales a node in x and y through the shared interpolation helpers. Set-up waits for the first
 * update that is not held, because step and end depend on the scale the node has then. ScaleBy
 * shares the code through relative.
 */
#include "plenko/action/scaleto.h"

#include "plenko/action/internal/interpolation.h"
#include "plenko/node/node.h"

namespace plenko {

ScaleTo* ScaleTo::create(const Vec2& scale, float duration)
{
    ScaleTo* action = new ScaleTo(scale, duration);
    action->autorelease();
    return action;
}

ScaleTo* ScaleTo::create(float scale, float duration)
{
    return create(Vec2(scale, scale), duration);
}

ScaleTo::ScaleTo(const Vec2& scale, float duration) : end(scale), given(scale), relative(false)
{
    this->duration = duration;
}

void ScaleTo::update()
{
    const Step progress = advance(Ending::AtDuration);
    if (progress == Step::Hold)
        return;
    if (!started) {
        started = true;
        beginInterpolation(target->getScale(), duration, relative, step, end, reached);
        // beginInterpolation has just put the start scale in reached. origin keeps it, since
        // reached moves on with each step and eased paths are measured from the start.
        origin = reached;
    }
    // From 1 to 3 in 0.5 s, each plain step adds 2/30 and the last update sets 3 itself, so
    // rounding in the sums does not remain.
    const bool last = progress == Step::Last;
    if (eased)
        target->setScale(
            interpolateEased(target->getScale(), last, relative, origin, end, progressAt(elapsed / duration), reached));
    else
        target->setScale(interpolate(target->getScale(), last, relative, step, end, reached));
}

void ScaleTo::restart()
{
    Action::restart();
    end = given;
}

} // namespace plenko
