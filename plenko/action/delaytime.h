#pragma once

#include "plenko/action/action.h"
#include "plenko/base/export.h"

namespace plenko {

/// Waits: changes nothing, for a time. In a Sequence, what follows it has
/// its first update on the update on which the time has passed (0.5 s: the
/// 30th update of the sequence), so the delay itself finishes one update
/// before (a delay of at most one update finishes on its first).
/// Ownership: create() returns an autoreleased action. Frame-loop thread
/// only.
class PLENKO_API DelayTime : public Action {
public:
    /// A wait of seconds, autoreleased.
    static DelayTime* create(float seconds);

protected:
    /// Counts one 1/60 s update; a paused delay does not count.
    void update() override;

private:
    explicit DelayTime(float seconds);
};

} // namespace plenko
