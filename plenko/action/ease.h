#pragma once

#include "plenko/action/action.h"
#include "plenko/action/easing.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"

namespace plenko {

/// Runs a move, turn, scaling or fade along an easing instead of at an even
/// pace: the action takes as many updates as it would alone and lands
/// exactly on its end value on the same update; on the way its value
/// follows the easing of its time (Back and Elastic pass the end and come
/// back by design). Other actions (Sequence, CallFunc, Animation) run as
/// they are. Ownership: create() returns an autoreleased action that holds
/// one reference on the action it runs. Frame-loop thread only.
class PLENKO_API Ease : public Action {
public:
    /// action eased by easing, autoreleased; a null action gives an ease
    /// that finishes on its first update.
    static Ease* create(Action* action, Easing easing);
    /// The Rate forms (Easing::RateIn, RateOut, RateInOut) with their power
    /// rate (2: as Quad); other easings ignore rate.
    static Ease* create(Action* action, Easing easing, float rate);
    /// Releases the action it runs.
    ~Ease() override;

    /// Stores node and hands it to the action it runs.
    void setTarget(Node* node) override;

protected:
    /// One update of the action it runs; finishes when that does.
    void update() override;
    /// Restarts the action it runs.
    void restart() override;
    /// Passes the word on to the action it runs.
    void willRepeat() override;

private:
    Ease() = default;

    RefPtr<Action> eased;
};

} // namespace plenko
