#include "plenko/action/callfunc.h"

namespace plenko {

CallFunc* CallFunc::create(const std::function<void()>& func, float delay)
{
    CallFunc* action = new CallFunc(func, delay);
    action->autorelease();
    return action;
}

CallFunc::CallFunc(const std::function<void()>& func, float delay) : func(func)
{
    duration = delay;
}

void CallFunc::update()
{
    if (!running)
        return;
    elapsed += frameTime;
    if (elapsed >= duration) {
        // done comes first: the function may run more actions on the node,
        // and the manager must already see this one as finished.
        done = true;
        if (func)
            func();
    }
}

} // namespace plenko
