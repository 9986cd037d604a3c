#include "plenko/action/actionmgr.h"

#include "plenko/action/action.h"

namespace plenko {

ActionMgr::ActionMgr() = default;

ActionMgr::~ActionMgr()
{
    stopAllActions();
}

void ActionMgr::addAction(Action* action)
{
    actions.push_back(action);
}

void ActionMgr::update()
{
    // Every node steps its manager every frame, and most run no action.
    if (actions.empty())
        return;
    // Drop what finished in an earlier update. The list is settled before
    // any release, so an action that stands in it twice is still alive when
    // its second entry is looked at.
    std::vector<Action*> finished;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->isDone())
            finished.push_back(actions[i]);
        else
            actions[kept++] = actions[i];
    }
    actions.resize(kept);
    for (Action* action : finished)
        action->release();

    // By index with the size read at every step: an action run from inside
    // another's update (a callback) gets its first step in this pass.
    for (std::size_t i = 0; i < actions.size(); ++i)
        actions[i]->update();
}

void ActionMgr::stopAllActions()
{
    std::vector<Action*> dropped;
    dropped.swap(actions);
    for (Action* action : dropped)
        action->release();
}

int ActionMgr::getActionCount() const
{
    return static_cast<int>(actions.size());
}

} // namespace plenko
