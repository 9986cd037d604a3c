#pragma once

#include <vector>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

class Director;
class EventTouchListener;

/// Polls the cursor and the left button once per frame and hands the
/// resulting press, release or move to every registered touch listener, in
/// registration order. Owned by the director. Main thread only.
class PLENKO_API EventDispatcher : public Ref {
public:
    /// Registers a TOUCH listener and retains it. Any other type registers
    /// nothing and takes no reference.
    void addEventListener(EventType type, EventTouchListener* listener);
    /// Takes the listener off: it is marked dirty and its reference goes to
    /// the autorelease pool, so it stays valid until the frame ends.
    void removeEventListener(EventTouchListener* listener);

    ~EventDispatcher() override;

protected:
    friend class Director;
    PLENKO_TEST_ACCESS

    static EventDispatcher* create();
    EventDispatcher();
    void pollEvents();
    /// One poll with a given cursor and button state (the window read is
    /// done by pollEvents).
    void pollWith(double x, double y, bool pressed);

private:
    void dispatcherEvent();

    double mouseX;
    double mouseY;
    double lastX;
    double lastY;
    MouseEventType mouseEventType;
    int isMouseDown;
    std::vector<EventTouchListener*> listeners;
};

} // namespace plenko
