#pragma once

#include "plenko/base/event.h"
#include "plenko/base/export.h"

namespace plenko {

/// Keyboard listener placeholder: there is no keyboard input; nothing
/// creates one.
class PLENKO_API EventKeyBord : public Event {
protected:
    EventKeyBord() = default;
};

} // namespace plenko
