/*
 * Turns each update that advance does not hold into one opacity, computed by the subclass's
 * opacityAt.
 */
#include "plenko/action/fade.h"

#include "plenko/node/node.h"

namespace plenko {

Fade::Fade(float duration)
{
    this->duration = duration;
}

void Fade::update()
{
    const Step progress = advance(Ending::AtDuration);
    if (progress == Step::Hold)
        return;
    // The last step passes 1.0f itself, so the end value is exact and a duration of 0 is never
    // divided by.
    target->setOpacity(opacityAt(progress == Step::Last ? 1.0f : progressAt(elapsed / duration)));
}

} // namespace plenko
