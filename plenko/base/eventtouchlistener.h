#pragma once

#include <functional>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

namespace plenko {

class EventDispatcher;

/// A mouse listener with up to three handlers, assigned directly by its
/// owner. Created autoreleased; addEventListener takes the reference that
/// keeps it alive.
class PLENKO_API EventTouchListener : public Event {
public:
    /// A listener for target (no reference held), handlers empty; autoreleased.
    /// Register it with addEventListener(TOUCH, listener).
    static EventTouchListener* create(Node* target);

    /// (x, H - y) of the cursor position, H the window's design height: the
    /// touch in design pixels, origin bottom-left, y up (the window's pixels
    /// while it has the size it was opened with).
    Vec2 getTouchGlobalPosition() override;

    /// On MOUSE_DOWN; its result decides whether this press is followed.
    std::function<bool(Node*, Event*)> onTouchBegan;
    /// On MOUSE_UP of an accepted press.
    std::function<void(Node*, Event*)> onTouchEnded;
    /// On MOUSE_MOVE of an accepted press.
    std::function<void(Node*, Event*)> onTouchMoved;
    /// True between an accepted press (onTouchBegan returned true) and its
    /// release; the dispatcher keeps it.
    bool isTouching;
    /// Latest cursor position in design pixels, y down as the window system
    /// counts (the window's own pixels unless it was resized or made full
    /// screen).
    Vec2 touchPos;

private:
    friend class EventDispatcher;

    EventTouchListener();
    void setPos(float x, float y);
};

} // namespace plenko
