/*
 * Supplies the rising opacity curve and the autoreleased factory, while Fade::update does the
 * timing.
 */
#include "plenko/action/fadein.h"

namespace plenko {

FadeIn* FadeIn::create(float duration)
{
    FadeIn* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn::FadeIn(float duration) : Fade(duration)
{
}

float FadeIn::opacityAt(float progress) const
{
    return progress;
}

} // namespace plenko
