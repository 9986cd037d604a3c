#pragma once

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Node;

/// Kinds of listener; TOUCH is the only one the dispatcher registers.
enum EventType : int { TOUCH = 0 };

/// What a poll of the mouse produced.
enum MouseEventType : int { MOUSE_DOWN = 0, MOUSE_UP = 1, MOUSE_MOVE = 2 };

/// Base of listeners: bound to a node (no reference held) and marked dirty
/// once taken off its dispatcher, after which its handlers must do nothing.
class PLENKO_API Event : public Ref {
public:
    ~Event() override;

    /// The touch point in node coordinates (origin bottom-left, y up).
    virtual Vec2 getTouchGlobalPosition() = 0;

    Node* getTarget() const;
    bool isDirty();
    void setDirty(bool dirty);

protected:
    Event();

    Node* target;
    bool dirty;
};

} // namespace plenko
