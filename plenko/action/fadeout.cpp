/*
 * Supplies the falling curve for Fade::update: progress 0.25 gives opacity 0.75, and progress 1
 * gives exactly 0.
 */
#include "plenko/action/fadeout.h"

namespace plenko {

FadeOut* FadeOut::create(float duration)
{
    FadeOut* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut::FadeOut(float duration) : Fade(duration)
{
}

float FadeOut::opacityAt(float progress) const
{
    return 1.0f - progress;
}

} // namespace plenko
