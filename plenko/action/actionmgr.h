#pragma once

#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class Action;

/// A node's running actions. Each entry holds one reference. update() first
/// drops the actions that finished in an earlier update, then steps the rest
/// (actions appended during the pass are stepped in the same pass).
class PLENKO_API ActionMgr : public Ref {
public:
    /// No actions; count 1, owned by the caller. Every node makes its own: see
    /// Node::getActionMgr.
    ActionMgr();
    /// Releases every action still in the list.
    ~ActionMgr() override;

    /// Appends an action the caller has already retained: the manager takes
    /// that reference over.
    void addAction(Action* action);
    /// Appends the action; the manager keeps the holder's reference.
    void addAction(RefPtr<Action> action);
    /// One pass as the class comment describes; the node calls it once per
    /// frame as it draws.
    void update() override;
    /// Releases every action once and empties the list.
    void stopAllActions();
    /// The number of actions in the list, finished ones not yet dropped
    /// included.
    int getActionCount() const;

private:
    std::vector<RefPtr<Action>> actions;
};

} // namespace plenko
