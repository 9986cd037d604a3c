#pragma once

#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

class Action;

/// A node's running actions. Each entry holds one reference. update() first
/// drops the actions that finished in an earlier update, then steps the rest
/// (actions appended during the pass are stepped in the same pass).
class PLENKO_API ActionMgr : public Ref {
public:
    ActionMgr();
    ~ActionMgr() override;

    /// Appends an action the caller has already retained.
    void addAction(Action* action);
    void update() override;
    /// Releases every action once and empties the list.
    void stopAllActions();
    int getActionCount() const;

private:
    std::vector<Action*> actions;
};

} // namespace plenko
