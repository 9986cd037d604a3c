#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/gamepad.h"
#include "plenko/base/keycode.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/pointerevent.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Director;
class EventGamepad;
class EventKeyBord;
class EventMouse;
class EventTouchListener;
class Node;
struct FrameInput;
class GamepadSource;

/// Once per frame hands every pointer change that the window system
/// reported since the last frame, in the order they happened, to the
/// registered touch listeners and then to the mouse listeners, then the
/// keys and typed characters, likewise, to every registered keyboard
/// listener, then the gamepads' changes to every gamepad listener.
/// Listeners of each kind are called in registration order; a
/// listener taken off during a dispatch is not called from then on, and
/// never makes another listener miss the event. Owned by the director. Main
/// thread only.
///
/// The pointer outside the window: while a button is held the window keeps
/// following it (a drag), so moves, the release and getCursorPosition() may
/// lie outside the window (negative, or beyond its size). With no button
/// held nothing outside the window is delivered: a move reported there is
/// dropped, and getCursorPosition() stays within the window (the nearest
/// pixel of the window to where the pointer was last seen).
/// isCursorInWindow() tells whether the pointer is over the window.
///
/// Every position is in the game's design pixels (see GLView): the window's
/// own pixels while it keeps the size it was opened with. When the window
/// is scaled, "the window" above means the game's picture within it: the
/// letterbox bars count as outside.
class PLENKO_API EventDispatcher : public Ref {
public:
    /// Registers a TOUCH listener and retains it. Any other type registers
    /// nothing and takes no reference.
    void addEventListener(EventType type, EventTouchListener* listener);
    /// Registers a KEYBOARD listener and retains it. Any other type
    /// registers nothing and takes no reference.
    void addEventListener(EventType type, EventKeyBord* listener);
    /// Registers a MOUSE listener and retains it. Any other type registers
    /// nothing and takes no reference.
    void addEventListener(EventType type, EventMouse* listener);
    /// Takes the listener off: it is marked dirty and its reference goes to
    /// the autorelease pool, so it stays valid until the frame ends. A
    /// listener that is not registered is left alone.
    void removeEventListener(EventTouchListener* listener);
    /// The same for a keyboard listener.
    void removeEventListener(EventKeyBord* listener);
    /// The same for a mouse listener.
    void removeEventListener(EventMouse* listener);
    /// Registers a GAMEPAD listener and retains it, and starts reading the
    /// pads (see startGamepads). Any other type registers nothing and takes
    /// no reference.
    void addEventListener(EventType type, EventGamepad* listener);
    /// The same for a gamepad listener.
    void removeEventListener(EventGamepad* listener);
    /// Takes off every listener of any kind whose target is node, as
    /// removeEventListener does, and clears their target. Node's destructor
    /// calls it, so no handler is ever given a destroyed node.
    void removeEventListenersOf(Node* node);

    /// Where the pointer is, in design pixels with the origin at the
    /// bottom-left corner (y up), whether or not a button is held: inside a
    /// handler, as of the change being delivered; otherwise where it rested
    /// at the last frame's input step. Outside the window only while a
    /// button is held (see the class comment). (0, window height) before the
    /// first frame.
    Vec2 getCursorPosition() const;
    /// True while the pointer is over the window: inside a handler, as of
    /// the change being delivered; otherwise as of the last frame's input
    /// step. False before the first frame.
    bool isCursorInWindow() const;
    /// The modifier keys (Shift, Control, Alt, Super) held as of the key,
    /// character or pointer change being delivered, when asked inside any
    /// handler; otherwise as of the last one delivered. A modifier key's own
    /// press counts it, its release no longer does.
    KeyModifiers getModifiers() const;
    /// True while key is down, as far as the keys delivered so far tell
    /// (inside a handler: up to and including the key being handled).
    /// Always false for KeyCode::UNKNOWN.
    bool isKeyDown(KeyCode key) const;

    /// Starts reading the gamepads, once: SDL 2 is loaded then (a game that
    /// never asks never loads it) and pads already there connect at the next
    /// frame. Without SDL, one Warning line, and the game runs on without
    /// pads. Every gamepad call below starts the reading too. During a
    /// replay the pads' changes come from the recording; real pads are not
    /// heard.
    void startGamepads();
    /// True while pad id's button is down, as far as the pads' changes
    /// delivered so far tell (inside a handler: up to and including the one
    /// being handled); false for a pad that is not connected.
    bool isGamepadButtonDown(int id, GamepadButton button);
    /// Pad id's axis as of the changes delivered so far (see GamepadAxis for
    /// the ranges, after the dead zone); 0 for a pad that is not connected.
    float getGamepadAxis(int id, GamepadAxis axis);
    /// The connected pads' ids, in the order they connected.
    std::vector<int> getGamepadIds();
    /// Pad id's name as it connected; "" for a pad that is not connected.
    std::string getGamepadName(int id);
    /// Stick and trigger values within deadZone of rest (0 to 0.9; 0.15 at
    /// first) read as 0, and the rest of the travel is stretched to reach 1.
    void setGamepadDeadZone(float deadZone);
    /// The dead zone set (0 without SDL).
    float getGamepadDeadZone();
    /// Adds mappings for pads SDL does not know, in SDL's community
    /// database format (one pad a line: GUID, name, bindings, platform;
    /// '#' comments; other systems' lines are skipped). How many were taken
    /// (new, or in place of an earlier one for the same pad), or -1 with one
    /// Warning line when none was; a refused line among taken ones is said
    /// in one Warning line too. A connected pad that a mapping makes known
    /// connects at the next frame.
    int addGamepadMappings(const std::string& mappings);
    /// The same with the mappings read from a file (a regular file of at
    /// most 16 MiB).
    int addGamepadMappingsFromFile(const std::string& path);
    /// Rumbles pad id's low- and high-frequency motors (0 to 1 each) for
    /// seconds; false, doing nothing, when the pad has no rumble or is not
    /// connected.
    bool rumbleGamepad(int id, float low, float high, float seconds);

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
    /// keys and characters.
    void pollEvents();
    /// One frame's input, taken from the view or made up by a replay: the
    /// pointer changes, then the keys and characters.
    void deliver(const FrameInput& input);
    /// One queued pointer change: to the touch listeners (when it is the
    /// left button's, or a move), then to the mouse listeners.
    void deliverPointer(const PointerEvent& event);
    /// One pointer change: the cursor at (x, y) in the window system's
    /// coordinates with the left button held or not; dispatches the press,
    /// release or move it makes, if any.
    void pollWith(double x, double y, bool pressed);
    /// Records the key's state, then calls every keyboard listener (or hands
    /// them the typed character).
    void deliverKey(const KeyEvent& event);
    /// Appends the pads' changes since the last frame (none before the
    /// reading started).
    void takeGamepadChanges(std::vector<GamepadEvent>& changes);
    /// Records the pad's state, then calls every gamepad listener.
    void deliverGamepad(const GamepadEvent& event);

private:
    void dispatcherEvent();
    /// Calls call(listener) for every listener of list in registration
    /// order, as one dispatch: removals meanwhile leave holes.
    template <typename Listener, typename Call>
    void walk(std::vector<RefPtr<Listener>>& list, const Call& call);
    /// A dispatch starts walking the lists: removals leave holes.
    void beginWalk();
    /// A dispatch is over: the last one out sweeps the holes.
    void endWalk();
    /// True when (x, y), in the window system's coordinates, is on one of
    /// the window's pixels.
    bool isInsideWindow(double x, double y) const;
    /// (x, y) from the window system's coordinates (top-left origin, y down)
    /// to the engine's (bottom-left origin, y up): the one place where
    /// pointer positions change their frame.
    Vec2 toEngineSpace(double x, double y) const;
    /// Takes off every listener of list bound to node and clears its target.
    template <typename Listener>
    void takeOffAllOf(std::vector<RefPtr<Listener>>& list, Node* node);

    double mouseX;
    double mouseY;
    double lastX;
    double lastY;
    MouseEventType mouseEventType;
    int isMouseDown;
    /// One bit per MouseButton held.
    unsigned buttonsHeld;
    /// False until the first poll took the position the window opened with.
    bool cursorKnown;
    bool cursorInWindow;
    KeyModifiers modifiers;
    std::vector<RefPtr<EventTouchListener>> listeners;
    std::vector<RefPtr<EventKeyBord>> keyListeners;
    std::vector<RefPtr<EventMouse>> mouseListeners;
    std::vector<RefPtr<EventGamepad>> gamepadListeners;
    std::vector<bool> keysDown;
    /// A connected pad as the changes delivered tell it.
    struct PadState {
        int id;
        std::string name;
        std::vector<bool> buttons;
        std::vector<float> axes;
    };
    std::vector<PadState> padStates;
    PadState* padState(int id);
    /// The pads' reader, once started; null before, and without SDL.
    std::unique_ptr<GamepadSource> gamepads;
    bool gamepadsStarted = false;
    /// Dispatches under way (a handler may start another).
    int walking;
};

} // namespace plenko
