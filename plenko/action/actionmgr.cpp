#include "plenko/action/actionmgr.h"

#include <utility>

#include "plenko/action/action.h"

namespace plenko {

ActionMgr::ActionMgr() = default;

ActionMgr::~ActionMgr()
{
    stopAllActions();
}

void ActionMgr::addAction(Action* action)
{
    addAction(RefPtr<Action>::adopt(action));
}

void ActionMgr::addAction(RefPtr<Action> action)
{
    actions.push_back(std::move(action));
}

void ActionMgr::update()
{
    // Every node steps its manager every frame, and most run no action.
    if (actions.empty())
        return;
    // Drop what finished in an earlier update. The list is settled before
    // any release, so an action that stands in it twice is still alive when
    // its second entry is looked at.
    std::vector<RefPtr<Action>> finished;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->isDone())
            finished.push_back(std::move(actions[i]));
        else
            actions[kept++] = std::move(actions[i]);
    }
    actions.resize(kept);
    finished.clear();

    // By index with the size read at every step: an action run from inside
    // another's update (a callback) gets its first step in this pass.
    for (std::size_t i = 0; i < actions.size(); ++i)
        actions[i]->update();
}

void ActionMgr::stopAllActions()
{
    // Emptied before the releases, which may run code that reaches back.
    std::vector<RefPtr<Action>> dropped;
    dropped.swap(actions);
}

int ActionMgr::getActionCount() const
{
    return static_cast<int>(actions.size());
}

} // namespace plenko
