#pragma once

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Node;

/// Kinds of listener: TOUCH registers an EventTouchListener, KEYBOARD an
/// EventKeyBord, MOUSE an EventMouse, GAMEPAD an EventGamepad.
enum EventType : int {
    TOUCH = 0,    ///< left-button presses, drags and releases (EventTouchListener)
    KEYBOARD = 1, ///< keys going down and up, typed characters (EventKeyBord)
    MOUSE = 2,    ///< every move, three buttons, the wheel, entering and leaving (EventMouse)
    GAMEPAD = 3,  ///< pads coming and going, their buttons and axes (EventGamepad)
};

/// What a pointer change meant to touch listeners.
enum MouseEventType : int {
    MOUSE_DOWN = 0, ///< the left button went down
    MOUSE_UP = 1,   ///< the left button went up
    MOUSE_MOVE = 2, ///< the pointer moved on either axis while the button was held
};

/// Base of listeners: bound to a node (no reference held) and marked dirty
/// once taken off its dispatcher, after which its handlers must do nothing.
/// A listener taken off because its node was destroyed has no target any
/// more (getTarget() is null).
class PLENKO_API Event : public Ref {
public:
    /// Holds nothing that needs freeing: the target is not owned.
    ~Event() override;

    /// The touch point in design pixels (origin bottom-left, y up; the
    /// window's pixels unless it was scaled, see GLView).
    virtual Vec2 getTouchGlobalPosition() = 0;

    /// The node the listener is bound to and hands to its handlers; not
    /// retained. Null once that node was destroyed.
    Node* getTarget() const;
    /// True once the listener was taken off its dispatcher.
    bool isDirty();
    /// Marks the listener as taken off (true) or not; the dispatcher sets it,
    /// and a game has no need to.
    void setDirty(bool dirty);

protected:
    friend class EventDispatcher;

    /// Unbound and not dirty; subclasses bind the target in their create().
    Event();

    /// The bound node (not owned); cleared when the node is destroyed.
    Node* target;
    /// True once taken off the dispatcher.
    bool dirty;
};

} // namespace plenko
