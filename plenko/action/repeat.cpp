#include "plenko/action/repeat.h"

namespace plenko {

Repeat* Repeat::create(Action* action, int times)
{
    Repeat* repeat = new Repeat;
    repeat->autorelease();
    repeat->repeated.set(action);
    repeat->times = times;
    if (action)
        willRepeatChild(action);
    return repeat;
}

Repeat::~Repeat() = default;

void Repeat::setTarget(Node* node)
{
    target = node;
    if (repeated)
        repeated->setTarget(node);
}

void Repeat::update()
{
    if (!repeated || times <= 0) {
        done = true;
        return;
    }
    if (isChildDone(repeated.get())) {
        if (++runs >= times) {
            done = true;
            return;
        }
        restartChild(repeated.get());
    }
    stepChild(repeated.get());
}

void Repeat::restart()
{
    Action::restart();
    runs = 0;
    if (repeated)
        restartChild(repeated.get());
}

void Repeat::willRepeat()
{
    if (repeated)
        willRepeatChild(repeated.get());
}

} // namespace plenko
