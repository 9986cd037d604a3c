#include "plenko/action/scaleto.h"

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

ScaleTo::ScaleTo(const Vec2& scale, float duration) : step(scale)
{
    this->duration = duration;
}

void ScaleTo::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // Arrive at once: ScaleBy (started at construction) holds the whole
        // delta, ScaleTo the scale.
        Vec2 end = step;
        if (started)
            end.add(target->getScale());
        target->setScale(end);
        done = true;
        return;
    }
    if (!started) {
        started = true;
        step.sub(target->getScale());
        step.div(60.0f * duration);
    }
    elapsed += frameTime;
    if (elapsed >= duration) {
        elapsed = 0.0f;
        done = true;
        return;
    }
    Vec2 scale = target->getScale();
    scale.add(step);
    target->setScale(scale);
}

} // namespace plenko
