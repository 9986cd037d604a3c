#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"

namespace plenko {

/// Runs an action a number of times, one run after the other, as a Sequence
/// of that many copies would: each run starts afresh from where the last
/// left the node (MoveBy 10 px three times: 30 px), on the update after
/// the last run finished, and the repeat finishes one update after its
/// last run. Ownership: create() returns an autoreleased action that holds
/// one reference on the action it runs. Frame-loop thread only.
class PLENKO_API Repeat : public Action {
public:
    /// action times times, autoreleased; no times (0 or less) or a null
    /// action finishes on the first update.
    static Repeat* create(Action* action, int times);
    /// Releases the action it runs.
    ~Repeat() override;

    /// Stores node and hands it to the action it runs.
    void setTarget(Node* node) override;

protected:
    /// Runs action times times, or for ever; what create() makes.
    Repeat(Action* action, int times, bool forever);

    /// One update of the run under way, or the start of the next run.
    void update() override;
    /// Back to the first run.
    void restart() override;
    /// Passes the word on.
    void willRepeat() override;

private:
    RefPtr<Action> repeated;
    int times = 0;
    int runs = 0;
    bool forever = false;
};

} // namespace plenko
