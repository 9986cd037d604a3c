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
    // advance sets done before the call: the function may run more actions
    // on the node, and the manager must already see this one as finished.
    if (advance(Ending::AtDuration) == Step::Last && func)
        func();
}

} // namespace plenko
