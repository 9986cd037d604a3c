#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"

namespace plenko {

/// Runs an action again and again until it is stopped (its node destroyed,
/// or its action manager cleared), each run as Repeat starts it. Ownership:
/// create() returns an autoreleased action that holds one reference on the
/// action it runs. Frame-loop thread only.
class PLENKO_API RepeatForever : public Action {
public:
    /// action for ever, autoreleased; a null action finishes on the first
    /// update.
    static RepeatForever* create(Action* action);
    /// Releases the action it runs.
    ~RepeatForever() override;

    /// Stores node and hands it to the action it runs.
    void setTarget(Node* node) override;

protected:
    /// One update of the run under way, or the start of the next run.
    void update() override;
    /// Restarts the action it runs.
    void restart() override;
    /// Passes the word on.
    void willRepeat() override;

private:
    RepeatForever() = default;

    RefPtr<Action> repeated;
};

} // namespace plenko
