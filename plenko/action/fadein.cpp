#include "plenko/action/fadein.h"

#include "plenko/node/node.h"

namespace plenko {

FadeIn* FadeIn::create(float duration)
{
    FadeIn* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn::FadeIn(float duration)
{
    this->duration = duration;
}

void FadeIn::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // A fade with no length means "show now".
        target->setOpacity(1.0f);
        done = true;
        return;
    }
    elapsed += frameTime;
    if (elapsed >= duration) {
        done = true;
        return;
    }
    target->setOpacity(elapsed / duration);
}

} // namespace plenko
