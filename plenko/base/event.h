#pragma once

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Node;

/// Kinds of listener: TOUCH registers an EventTouchListener, KEYBOARD an
/// EventKeyBord.
enum EventType : int { TOUCH = 0, KEYBOARD = 1 };

/// What a poll of the mouse produced.
enum MouseEventType : int { MOUSE_DOWN = 0, MOUSE_UP = 1, MOUSE_MOVE = 2 };

/// Base of listeners: bound to a node (no reference held) and marked dirty
/// once taken off its dispatcher, after which its handlers must do nothing.
/// A listener taken off because its node was destroyed has no target any
/// more (getTarget() is null).
class PLENKO_API Event : public Ref {
public:
    ~Event() override;

    /// The touch point in node coordinates (origin bottom-left, y up).
    virtual Vec2 getTouchGlobalPosition() = 0;

    Node* getTarget() const;
    bool isDirty();
    void setDirty(bool dirty);

protected:
    friend class EventDispatcher;

    Event();

    Node* target;
    bool dirty;
};

} // namespace plenko
