#pragma once

#include "plenko/base/export.h"

namespace plenko {

class Action;

/// Interface of copyable actions. No action copies itself: Action::copy
/// returns null.
class PLENKO_API Copy {
public:
    virtual Action* copy() const = 0;
    virtual ~Copy() = default;
};

} // namespace plenko
