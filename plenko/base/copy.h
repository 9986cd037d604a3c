#pragma once

#include "plenko/base/export.h"

namespace plenko {

class Action;

/// Interface of copyable actions. No action copies itself: Action::copy
/// returns null.
class PLENKO_API Copy {
public:
    /// A new copy of the action, or null when it cannot be copied.
    virtual Action* copy() const = 0;
    /// Lets an action be destroyed through this interface.
    virtual ~Copy() = default;
};

} // namespace plenko
