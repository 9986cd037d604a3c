#pragma once

#include <functional>

#include "plenko/action/action.h"
#include "plenko/base/export.h"

namespace plenko {

/// Calls a function once, on the 1/60 s update where the elapsed time
/// reaches the delay (delay 0: the first update; 0.1 s: the 6th). The
/// function runs inside the node's draw traversal. An empty function is
/// skipped. Ownership: create() returns an autoreleased action; the action
/// keeps its copy of the function until it is destroyed. Frame-loop thread
/// only.
class PLENKO_API CallFunc : public Action {
public:
    /// new CallFunc, autoreleased; delay in seconds.
    static CallFunc* create(const std::function<void()>& func, float delay);

protected:
    /// Use create(); delay in seconds.
    CallFunc(const std::function<void()>& func, float delay);
    /// One 1/60 s step: calls the function once the delay is reached, then
    /// finishes. A paused CallFunc waits.
    void update() override;

    /// The function to call, copied from create().
    std::function<void()> func;
};

} // namespace plenko
