#include "plenko/action/repeatforever.h"

namespace plenko {

RepeatForever* RepeatForever::create(Action* action)
{
    RepeatForever* repeat = new RepeatForever;
    repeat->autorelease();
    repeat->repeated.set(action);
    if (action)
        willRepeatChild(action);
    return repeat;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::setTarget(Node* node)
{
    target = node;
    if (repeated)
        repeated->setTarget(node);
}

void RepeatForever::update()
{
    if (!repeated) {
        done = true;
        return;
    }
    if (isChildDone(repeated.get()))
        restartChild(repeated.get());
    stepChild(repeated.get());
}

void RepeatForever::restart()
{
    Action::restart();
    if (repeated)
        restartChild(repeated.get());
}

void RepeatForever::willRepeat()
{
    if (repeated)
        willRepeatChild(repeated.get());
}

} // namespace plenko
