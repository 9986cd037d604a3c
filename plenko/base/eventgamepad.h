#pragma once

#include <functional>
#include <string>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/gamepad.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// A gamepad listener bound to a node, with handlers its owner assigns
/// directly (empty ones are skipped). Changes of every pad arrive once per
/// frame, in the order they happened, after the pointer and the keys. A pad
/// that goes away while a button is held or a stick is off centre first
/// gives that button's release and the axis back at 0, then its
/// disconnection. Created autoreleased; addEventListener(GAMEPAD, listener)
/// takes the reference that keeps it alive and starts reading the pads. It
/// is taken off its dispatcher when removed or when its target node is
/// destroyed, whichever comes first.
class PLENKO_API EventGamepad : public Event {
public:
    /// A listener for target (no reference held), handlers empty;
    /// autoreleased.
    static EventGamepad* create(Node* target);

    /// The pointer in node coordinates (origin bottom-left, y up): a pad
    /// carries no position of its own.
    Vec2 getTouchGlobalPosition() override;

    /// Called with the target, the pad's id and its name when a pad comes
    /// (pads already there when reading starts come first).
    std::function<void(Node*, int, const std::string&)> onConnected;
    /// Called with the target and the pad's id when it goes.
    std::function<void(Node*, int)> onDisconnected;
    /// Called with the target, the pad's id and the button when it goes down.
    std::function<void(Node*, int, GamepadButton)> onButtonPressed;
    /// The same when it goes up.
    std::function<void(Node*, int, GamepadButton)> onButtonReleased;
    /// Called with the target, the pad's id, the axis and its new value
    /// (after the dead zone) when it moves.
    std::function<void(Node*, int, GamepadAxis, float)> onAxisMoved;

private:
    EventGamepad();
};

} // namespace plenko
