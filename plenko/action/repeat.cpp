/*
 * Drives one child action through its runs. An update that finds the child done counts that run,
 * then either finishes or restarts the child and steps it at once, so no update is lost between
 * runs.
 */
#include "plenko/action/repeat.h"

namespace plenko {

Repeat* Repeat::create(Action* action, int times)
{
    Repeat* repeat = new Repeat(action, times, false);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(Action* action, int times, bool forever) : times(times), forever(forever)
{
    repeated.set(action);
    // Told before any run, so that a Sequence keeps its children when it finishes instead of
    // releasing them.
    if (action)
        willRepeatChild(action);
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
    if (!repeated || (!forever && times <= 0)) {
        done = true;
        return;
    }
    if (isChildDone(repeated.get())) {
        // With times 3, counts 1 and 2 restart the child and 3 finishes. When forever is set, runs
        // is not incremented, so it cannot overflow.
        if (!forever && ++runs >= times) {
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
