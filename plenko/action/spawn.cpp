/*
 * Steps its children side by side, at most once each per update, passing over those already done.
 * Whether any is still going is worked out afresh each time, so an empty list finishes on its
 * first update.
 */
#include "plenko/action/spawn.h"

namespace plenko {

Spawn* Spawn::createWithList(Action* const* list)
{
    Spawn* spawn = new Spawn;
    spawn->autorelease();
    for (; *list; ++list)
        spawn->actions.emplace_back(*list);
    return spawn;
}

Spawn::~Spawn() = default;

void Spawn::setTarget(Node* node)
{
    target = node;
    for (RefPtr<Action>& action : actions)
        action->setTarget(node);
}

void Spawn::update()
{
    bool going = false;
    for (RefPtr<Action>& action : actions) {
        if (isChildDone(action.get()))
            continue;
        stepChild(action.get());
        // Asked again after the step, so the spawn finishes on the same update as its last child,
        // not one later.
        going = going || !isChildDone(action.get());
    }
    done = !going;
}

void Spawn::restart()
{
    Action::restart();
    for (RefPtr<Action>& action : actions)
        restartChild(action.get());
}

void Spawn::willRepeat()
{
    for (RefPtr<Action>& action : actions)
        willRepeatChild(action.get());
}

} // namespace plenko
