#pragma once

#include "plenko/action/repeat.h"
#include "plenko/base/export.h"

namespace plenko {

/// Runs an action again and again until it is stopped (its node destroyed,
/// or its action manager cleared), each run as Repeat starts it. Ownership:
/// create() returns an autoreleased action that holds one reference on the
/// action it runs. Frame-loop thread only.
class PLENKO_API RepeatForever : public Repeat {
public:
    /// action for ever, autoreleased; a null action finishes on the first
    /// update.
    static RepeatForever* create(Action* action);

private:
    explicit RepeatForever(Action* action);
};

} // namespace plenko
