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

    /// (x, H - y) of the window-system cursor position, H the window height.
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
    /// Latest cursor position as the window system reports it (y down).
    Vec2 touchPos;

private:
    friend class EventDispatcher;

    EventTouchListener();
    void setPos(float x, float y);
};

} // namespace plenko
