/*
 * Reuses Repeat's loop with forever set, which keeps the 0 given as times from ending it.
 */
#include "plenko/action/repeatforever.h"

namespace plenko {

RepeatForever* RepeatForever::create(Action* action)
{
    RepeatForever* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(Action* action) : Repeat(action, 0, true)
{
}

} // namespace plenko
