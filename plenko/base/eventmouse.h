#pragma once

#include <functional>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/pointerevent.h"
#include "plenko/base/vec2.h"

namespace plenko {

/// A mouse listener bound to a node: every move of the pointer (with or
/// without a button held), the left, right and middle buttons, the wheel,
/// and the pointer entering and leaving the window. Its owner assigns the
/// handlers directly; empty ones are skipped. Created autoreleased;
/// addEventListener(MOUSE, listener) takes the reference that keeps it
/// alive. It is taken off its dispatcher when removed or when its target
/// node is destroyed, whichever comes first.
///
/// Positions are window pixels with the origin at the bottom-left corner
/// and y up, as EventDispatcher::getCursorPosition() gives them. They lie
/// inside the window, except while a button is held: a drag is followed out
/// of the window. The dispatcher hands each pointer change to the touch
/// listeners first, then to the mouse listeners, in registration order.
class PLENKO_API EventMouse : public Event {
public:
    /// A listener for target (no reference held), handlers empty;
    /// autoreleased.
    static EventMouse* create(Node* target);

    /// The pointer in node coordinates (origin bottom-left, y up), as of the
    /// change being delivered.
    Vec2 getTouchGlobalPosition() override;

    /// Called with the target and the new position for each move the window
    /// system reported, in order, whether a button is held or not.
    std::function<void(Node*, Vec2)> onMouseMoved;
    /// Called with the target, the button and the position when a button
    /// goes down.
    std::function<void(Node*, MouseButton, Vec2)> onMouseDown;
    /// Called with the target, the button and the position when a button
    /// goes up (outside the window when a drag ended there).
    std::function<void(Node*, MouseButton, Vec2)> onMouseUp;
    /// Called with the target and the wheel's steps: x to the right, y away
    /// from the user (one notch is usually 1).
    std::function<void(Node*, Vec2)> onScroll;
    /// Called with the target when the pointer comes into the window.
    std::function<void(Node*)> onMouseEntered;
    /// Called with the target when the pointer goes out of the window.
    std::function<void(Node*)> onMouseLeft;

private:
    EventMouse();
};

} // namespace plenko
