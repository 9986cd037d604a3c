#pragma once

#include <vector>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/keycode.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Director;
class EventKeyBord;
class EventTouchListener;
class Node;

/// Once per frame hands the pointer's presses, releases and moves that the
/// window system reported since the last frame, in the order they happened,
/// to every registered touch listener, then the keys, likewise, to every
/// registered keyboard listener. Listeners of each kind are called in
/// registration order; a listener taken off during a dispatch is not called
/// from then on, and never makes another listener miss the event. Owned by
/// the director. Main thread only.
class PLENKO_API EventDispatcher : public Ref {
public:
    /// Registers a TOUCH listener and retains it. Any other type registers
    /// nothing and takes no reference.
    void addEventListener(EventType type, EventTouchListener* listener);
    /// Registers a KEYBOARD listener and retains it. Any other type
    /// registers nothing and takes no reference.
    void addEventListener(EventType type, EventKeyBord* listener);
    /// Takes the listener off: it is marked dirty and its reference goes to
    /// the autorelease pool, so it stays valid until the frame ends. A
    /// listener that is not registered is left alone.
    void removeEventListener(EventTouchListener* listener);
    /// The same for a keyboard listener.
    void removeEventListener(EventKeyBord* listener);
    /// Takes off every listener of either kind whose target is node, as
    /// removeEventListener does, and clears their target. Node's destructor
    /// calls it, so no handler is ever given a destroyed node.
    void removeEventListenersOf(Node* node);

    /// Where the pointer rested at the last frame's input step, in window
    /// pixels with the origin at the bottom-left corner (y up), whether or not
    /// a button is held; (0, window height) before the first frame.
    Vec2 getCursorPosition() const;
    /// True while key is down, as far as the keys delivered so far tell
    /// (inside a handler: up to and including the key being handled).
    /// Always false for KeyCode::UNKNOWN.
    bool isKeyDown(KeyCode key) const;

    /// Releases every listener still registered.
    ~EventDispatcher() override;

protected:
    friend class Director;
    PLENKO_TEST_ACCESS

    /// Made by the director alone (count 1, not autoreleased); a game uses
    /// Director::getEventDispatcher().
    static EventDispatcher* create();
    EventDispatcher();
    /// The frame's input step: the queued pointer changes, then the queued
    /// keys.
    void pollEvents();
    /// One pointer change: the cursor at (x, y) in the window system's
    /// coordinates with the left button held or not; dispatches the press,
    /// release or move it makes, if any.
    void pollWith(double x, double y, bool pressed);
    /// Records the key's state, then calls every keyboard listener.
    void deliverKey(const KeyEvent& event);

private:
    void dispatcherEvent();
    /// A dispatch starts walking the lists: removals leave holes.
    void beginWalk();
    /// A dispatch is over: the last one out sweeps the holes.
    void endWalk();
    /// Takes off every listener of list bound to node and clears its target.
    template <typename Listener>
    void takeOffAllOf(std::vector<RefPtr<Listener>>& list, Node* node);

    double mouseX;
    double mouseY;
    double lastX;
    double lastY;
    MouseEventType mouseEventType;
    int isMouseDown;
    std::vector<RefPtr<EventTouchListener>> listeners;
    std::vector<RefPtr<EventKeyBord>> keyListeners;
    std::vector<bool> keysDown;
    /// Dispatches under way (a handler may start another).
    int walking;
};

} // namespace plenko
