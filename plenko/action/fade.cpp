#include "plenko/action/fade.h"

#include "plenko/node/node.h"

namespace plenko {

Fade::Fade(float duration)
{
    this->duration = duration;
}

void Fade::update()
{
    if (!running)
        return;
    if (duration <= 0.0f) {
        // A fade with no length means "go to the end now".
        target->setOpacity(opacityAt(1.0f));
        done = true;
        return;
    }
    elapsed += frameTime;
    if (elapsed >= duration) {
        done = true;
        return;
    }
    target->setOpacity(opacityAt(elapsed / duration));
}

} // namespace plenko
