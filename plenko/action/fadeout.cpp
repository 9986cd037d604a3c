#include "plenko/action/fadeout.h"

#include "plenko/node/node.h"

namespace plenko {

FadeOut* FadeOut::create(float duration)
{
    FadeOut* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut::FadeOut(float duration)
{
    this->duration = duration;
}

void FadeOut::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // A fade with no length means "hide now".
        target->setOpacity(0.0f);
        done = true;
        return;
    }
    elapsed += frameTime;
    if (elapsed >= duration) {
        done = true;
        return;
    }
    target->setOpacity(1.0f - elapsed / duration);
}

} // namespace plenko
