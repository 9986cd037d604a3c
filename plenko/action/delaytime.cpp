#include "plenko/action/delaytime.h"

namespace plenko {

DelayTime* DelayTime::create(float seconds)
{
    DelayTime* delay = new DelayTime(seconds);
    delay->autorelease();
    return delay;
}

DelayTime::DelayTime(float seconds)
{
    duration = seconds;
}

void DelayTime::update()
{
    if (!running)
        return;
    elapsed += frameTime;
    // Done when the next update would reach the time: that update belongs
    // to whatever comes after.
    if (elapsed + frameTime >= duration) {
        elapsed = 0.0f;
        done = true;
    }
}

} // namespace plenko
