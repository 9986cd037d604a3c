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
    ActionMgr();
    ~ActionMgr() override;

    /// Appends an action the caller has already retained: the manager takes
    /// that reference over.
    void addAction(Action* action);
    /// Appends the action; the manager keeps the holder's reference.
    void addAction(RefPtr<Action> action);
    void update() override;
    /// Releases every action once and empties the list.
    void stopAllActions();
    int getActionCount() const;

private:
    std::vector<RefPtr<Action>> actions;
};

} // namespace plenko
