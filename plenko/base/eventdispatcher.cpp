#include "plenko/base/eventdispatcher.h"

#include <algorithm>
#include <cmath>

#include "plenko/base/director.h"
#include "plenko/base/eventgamepad.h"
#include "plenko/base/eventkeybord.h"
#include "plenko/base/eventmouse.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/glview.h"
#include "plenko/base/internal/frameinput.h"
#include "plenko/base/internal/gamepadsource.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

namespace {

// One flag per named key; UNKNOWN has a slot that is never set.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::KEY_COUNT);

// UNKNOWN and anything outside the table (KEY_COUNT itself, or a number
// cast to a KeyCode) have no flag.
bool hasFlag(KeyCode key)
{
    const auto index = static_cast<std::size_t>(key);
    return key != KeyCode::UNKNOWN && index < kKeyCount;
}

unsigned bitOf(MouseButton button)
{
    return 1u << static_cast<unsigned>(button);
}

template <typename Listener>
void registerListener(std::vector<RefPtr<Listener>>& list, Listener* listener)
{
    list.emplace_back(listener);
}

// Deferred release: the listener may be the one whose handler is running
// right now, so the dispatcher's reference goes to the pool and the
// listener outlives this dispatch. While a dispatch walks the list the
// listener's slot becomes a hole, swept when the walk is over: closing the
// gap at once would move the next listener into the slot the walk has just
// passed, and that listener would miss the event.
template <typename Listener>
void takeOff(std::vector<RefPtr<Listener>>& list, std::size_t at, bool leaveHole)
{
    Listener* listener =
        leaveHole ? list[at].detach() : takeOut(list, list.begin() + static_cast<std::ptrdiff_t>(at)).detach();
    listener->autorelease();
    listener->setDirty(true);
}

template <typename Listener>
void unregisterListener(std::vector<RefPtr<Listener>>& list, Listener* listener, bool leaveHole)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == listener) {
            takeOff(list, i, leaveHole);
            return;
        }
    }
}

template <typename Listener>
void sweepHoles(std::vector<RefPtr<Listener>>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// Emptied before the releases, which may run code that reaches back.
template <typename Listener>
void releaseAll(std::vector<RefPtr<Listener>>& list)
{
    std::vector<RefPtr<Listener>> dropped;
    dropped.swap(list);
}

} // namespace

EventDispatcher* EventDispatcher::create()
{
    return new EventDispatcher;
}

EventDispatcher::EventDispatcher()
    : mouseX(0.0), mouseY(0.0), lastX(0.0), lastY(0.0), mouseEventType(MOUSE_DOWN), isMouseDown(0), buttonsHeld(0),
      cursorKnown(false), cursorInWindow(false), keysDown(kKeyCount, false), walking(0)
{
}

EventDispatcher::~EventDispatcher()
{
    releaseAll(listeners);
    releaseAll(keyListeners);
    releaseAll(mouseListeners);
    releaseAll(gamepadListeners);
}

void EventDispatcher::addEventListener(EventType type, EventTouchListener* listener)
{
    // A reference taken for a listener of the wrong kind would never be
    // given back.
    if (type == TOUCH)
        registerListener(listeners, listener);
}

void EventDispatcher::addEventListener(EventType type, EventKeyBord* listener)
{
    if (type == KEYBOARD)
        registerListener(keyListeners, listener);
}

void EventDispatcher::addEventListener(EventType type, EventMouse* listener)
{
    if (type == MOUSE)
        registerListener(mouseListeners, listener);
}

void EventDispatcher::removeEventListener(EventTouchListener* listener)
{
    unregisterListener(listeners, listener, walking > 0);
}

void EventDispatcher::removeEventListener(EventKeyBord* listener)
{
    unregisterListener(keyListeners, listener, walking > 0);
}

void EventDispatcher::removeEventListener(EventMouse* listener)
{
    unregisterListener(mouseListeners, listener, walking > 0);
}

void EventDispatcher::addEventListener(EventType type, EventGamepad* listener)
{
    if (type != GAMEPAD)
        return;
    registerListener(gamepadListeners, listener);
    startGamepads();
}

void EventDispatcher::removeEventListener(EventGamepad* listener)
{
    unregisterListener(gamepadListeners, listener, walking > 0);
}

void EventDispatcher::removeEventListenersOf(Node* node)
{
    takeOffAllOf(listeners, node);
    takeOffAllOf(keyListeners, node);
    takeOffAllOf(mouseListeners, node);
    takeOffAllOf(gamepadListeners, node);
}

template <typename Listener>
void EventDispatcher::takeOffAllOf(std::vector<RefPtr<Listener>>& list, Node* node)
{
    // A listener outlives its node until the frame ends; without a target it
    // cannot hand the freed node to anyone who asks.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] && list[i]->target == node) {
            list[i]->target = nullptr;
            takeOff(list, i, walking > 0);
        }
    }
}

void EventDispatcher::beginWalk()
{
    ++walking;
}

void EventDispatcher::endWalk()
{
    if (--walking > 0)
        return;
    sweepHoles(listeners);
    sweepHoles(keyListeners);
    sweepHoles(mouseListeners);
    sweepHoles(gamepadListeners);
}

template <typename Listener, typename Call>
void EventDispatcher::walk(std::vector<RefPtr<Listener>>& list, const Call& call)
{
    // By index with the count read at every step: handlers may add listeners
    // (they hear this event too) or take any off (a button callback may even
    // replace the whole scene); those taken off are holes until the walk is
    // over and stay alive until the frame's pool drain, so the one at hand is
    // valid for the whole step.
    beginWalk();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Listener* listener = list[i].get())
            call(listener);
    }
    endWalk();
}

bool EventDispatcher::isInsideWindow(double x, double y) const
{
    // The window has as many pixels as its size truncated, as it was opened.
    const Vec2 size = Director::getInstance()->getWindowSize();
    return x >= 0.0 && y >= 0.0 && x < std::trunc(size.x) && y < std::trunc(size.y);
}

Vec2 EventDispatcher::toEngineSpace(double x, double y) const
{
    // The window system counts y downward from the top; the engine counts
    // upward from the bottom.
    const float height = Director::getInstance()->getWindowSize().y;
    return Vec2(static_cast<float>(x), height - static_cast<float>(y));
}

Vec2 EventDispatcher::getCursorPosition() const
{
    if (buttonsHeld != 0)
        return toEngineSpace(mouseX, mouseY);
    // Where the window saw it last may be outside: where it stood when the
    // window opened, or where a drag let go.
    const Vec2 size = Director::getInstance()->getWindowSize();
    const double lastColumn = std::max(0.0, std::trunc(size.x) - 1.0);
    const double lastRow = std::max(0.0, std::trunc(size.y) - 1.0);
    return toEngineSpace(std::clamp(mouseX, 0.0, lastColumn), std::clamp(mouseY, 0.0, lastRow));
}

bool EventDispatcher::isCursorInWindow() const
{
    return cursorInWindow;
}

KeyModifiers EventDispatcher::getModifiers() const
{
    return modifiers;
}

bool EventDispatcher::isKeyDown(KeyCode key) const
{
    return hasFlag(key) && keysDown[static_cast<std::size_t>(key)];
}

void EventDispatcher::pollEvents()
{
    GLView* view = Director::getInstance()->getGLView();
    if (view)
        deliver(FrameInput::takeFrom(*view));
}

void EventDispatcher::deliver(const FrameInput& input)
{
    // Until the pointer moves, where it stood when the window opened. A
    // window opened under the pointer is told its entry like any other.
    if (!cursorKnown) {
        mouseX = input.cursorX;
        mouseY = input.cursorY;
        cursorKnown = true;
    }
    // Every change since the last frame, in the order it happened: a press
    // and release within one frame are both seen.
    for (const PointerEvent& event : input.pointers)
        deliverPointer(event);

    for (const KeyEvent& event : input.keys)
        deliverKey(event);
    for (const GamepadEvent& event : input.pads)
        deliverGamepad(event);
}

void EventDispatcher::deliverPointer(const PointerEvent& event)
{
    modifiers = event.modifiers;
    switch (event.kind) {
    case PointerEvent::Kind::Move: {
        // Without a button held the window only hears of the pointer while it
        // is over it; anything else is stale and must not reach listeners.
        if (buttonsHeld == 0 && !isInsideWindow(event.x, event.y))
            return;
        pollWith(event.x, event.y, isMouseDown == 1);
        const Vec2 at = toEngineSpace(event.x, event.y);
        walk(mouseListeners, [at](EventMouse* listener) {
            if (listener->onMouseMoved)
                listener->onMouseMoved(listener->getTarget(), at);
        });
        break;
    }
    case PointerEvent::Kind::Press:
    case PointerEvent::Kind::Release: {
        const bool pressed = event.kind == PointerEvent::Kind::Press;
        // The button counts as held until its release has been delivered:
        // handlers of a drag that ends outside read the cursor where it ended.
        if (pressed)
            buttonsHeld |= bitOf(event.button);
        if (event.button == MouseButton::Left) {
            pollWith(event.x, event.y, pressed);
        } else {
            mouseX = event.x;
            mouseY = event.y;
        }
        const Vec2 at = toEngineSpace(event.x, event.y);
        walk(mouseListeners, [pressed, &event, at](EventMouse* listener) {
            auto& handler = pressed ? listener->onMouseDown : listener->onMouseUp;
            if (handler)
                handler(listener->getTarget(), event.button, at);
        });
        if (!pressed)
            buttonsHeld &= ~bitOf(event.button);
        break;
    }
    case PointerEvent::Kind::Scroll: {
        const Vec2 delta(static_cast<float>(event.scrollX), static_cast<float>(event.scrollY));
        walk(mouseListeners, [delta](EventMouse* listener) {
            if (listener->onScroll)
                listener->onScroll(listener->getTarget(), delta);
        });
        break;
    }
    case PointerEvent::Kind::Enter:
    case PointerEvent::Kind::Leave: {
        const bool entered = event.kind == PointerEvent::Kind::Enter;
        // Entries and exits alternate for listeners: the window system tells
        // a pointer that left during a drag it is gone once more when the
        // drag lets go.
        if (entered == cursorInWindow)
            return;
        cursorInWindow = entered;
        walk(mouseListeners, [entered](EventMouse* listener) {
            auto& handler = entered ? listener->onMouseEntered : listener->onMouseLeft;
            if (handler)
                handler(listener->getTarget());
        });
        break;
    }
    }
}

void EventDispatcher::pollWith(double x, double y, bool pressed)
{
    mouseX = x;
    mouseY = y;
    bool changed = false;
    if (isMouseDown == 0 && pressed) {
        lastX = mouseX;
        lastY = mouseY;
        isMouseDown = 1;
        mouseEventType = MOUSE_DOWN;
        changed = true;
    }
    if (isMouseDown == 1) {
        if (!pressed) {
            isMouseDown = 0;
            mouseEventType = MOUSE_UP;
            changed = true;
        } else if (mouseX != lastX || mouseY != lastY) {
            // Either coordinate is enough: asking for both lost every drag
            // along one axis (a basket dragged sideways never moved, and a
            // button stayed pressed while the pointer slid off it sideways).
            lastX = mouseX;
            lastY = mouseY;
            mouseEventType = MOUSE_MOVE;
            changed = true;
        }
    }
    if (changed)
        dispatcherEvent();
}

void EventDispatcher::dispatcherEvent()
{
    walk(listeners, [this](EventTouchListener* listener) {
        listener->setPos(static_cast<float>(mouseX), static_cast<float>(mouseY));
        switch (mouseEventType) {
        case MOUSE_DOWN:
            if (listener->onTouchBegan)
                listener->isTouching = listener->onTouchBegan(listener->getTarget(), listener);
            break;
        case MOUSE_UP:
            if (listener->onTouchEnded && listener->isTouching) {
                listener->isTouching = false;
                listener->onTouchEnded(listener->getTarget(), listener);
            }
            break;
        case MOUSE_MOVE:
            if (listener->onTouchMoved && listener->isTouching)
                listener->onTouchMoved(listener->getTarget(), listener);
            break;
        }
    });
}

void EventDispatcher::deliverKey(const KeyEvent& event)
{
    modifiers = event.modifiers;
    if (event.isText()) {
        walk(keyListeners, [&event](EventKeyBord* listener) {
            if (listener->onTextEntered)
                listener->onTextEntered(listener->getTarget(), event.character);
        });
        return;
    }
    if (hasFlag(event.key))
        keysDown[static_cast<std::size_t>(event.key)] = event.pressed;
    walk(keyListeners, [&event](EventKeyBord* listener) {
        auto& handler = event.pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler)
            handler(listener->getTarget(), event.key);
    });
}

void EventDispatcher::startGamepads()
{
    if (gamepadsStarted)
        return;
    gamepadsStarted = true;
    gamepads = GamepadSource::start();
}

void EventDispatcher::takeGamepadChanges(std::vector<GamepadEvent>& changes)
{
    if (gamepads)
        gamepads->takeChanges(changes);
}

EventDispatcher::PadState* EventDispatcher::padState(int id)
{
    for (PadState& pad : padStates) {
        if (pad.id == id)
            return &pad;
    }
    return nullptr;
}

void EventDispatcher::deliverGamepad(const GamepadEvent& event)
{
    // The state first, so a handler that asks sees this change; a change of
    // a pad never told connected (a recording edited by hand) is dropped.
    PadState* pad = padState(event.id);
    switch (event.kind) {
    case GamepadEvent::Kind::Connected:
        if (pad)
            return;
        padStates.push_back(PadState{event.id, event.name,
                                     std::vector<bool>(static_cast<std::size_t>(GamepadButton::Count), false),
                                     std::vector<float>(static_cast<std::size_t>(GamepadAxis::Count), 0.0f)});
        break;
    case GamepadEvent::Kind::Disconnected:
        if (!pad)
            return;
        padStates.erase(padStates.begin() + (pad - padStates.data()));
        break;
    case GamepadEvent::Kind::ButtonDown:
    case GamepadEvent::Kind::ButtonUp:
        if (!pad || event.button >= GamepadButton::Count)
            return;
        pad->buttons[static_cast<std::size_t>(event.button)] = event.kind == GamepadEvent::Kind::ButtonDown;
        break;
    case GamepadEvent::Kind::AxisMoved:
        if (!pad || event.axis >= GamepadAxis::Count)
            return;
        pad->axes[static_cast<std::size_t>(event.axis)] = event.value;
        break;
    }
    walk(gamepadListeners, [&event](EventGamepad* listener) {
        Node* target = listener->getTarget();
        switch (event.kind) {
        case GamepadEvent::Kind::Connected:
            if (listener->onConnected)
                listener->onConnected(target, event.id, event.name);
            break;
        case GamepadEvent::Kind::Disconnected:
            if (listener->onDisconnected)
                listener->onDisconnected(target, event.id);
            break;
        case GamepadEvent::Kind::ButtonDown:
            if (listener->onButtonPressed)
                listener->onButtonPressed(target, event.id, event.button);
            break;
        case GamepadEvent::Kind::ButtonUp:
            if (listener->onButtonReleased)
                listener->onButtonReleased(target, event.id, event.button);
            break;
        case GamepadEvent::Kind::AxisMoved:
            if (listener->onAxisMoved)
                listener->onAxisMoved(target, event.id, event.axis, event.value);
            break;
        }
    });
}

bool EventDispatcher::isGamepadButtonDown(int id, GamepadButton button)
{
    startGamepads();
    const PadState* pad = padState(id);
    return pad && button < GamepadButton::Count && pad->buttons[static_cast<std::size_t>(button)];
}

float EventDispatcher::getGamepadAxis(int id, GamepadAxis axis)
{
    startGamepads();
    const PadState* pad = padState(id);
    return pad && axis < GamepadAxis::Count ? pad->axes[static_cast<std::size_t>(axis)] : 0.0f;
}

std::vector<int> EventDispatcher::getGamepadIds()
{
    startGamepads();
    std::vector<int> ids;
    for (const PadState& pad : padStates)
        ids.push_back(pad.id);
    return ids;
}

std::string EventDispatcher::getGamepadName(int id)
{
    startGamepads();
    const PadState* pad = padState(id);
    return pad ? pad->name : std::string();
}

void EventDispatcher::setGamepadDeadZone(float deadZone)
{
    startGamepads();
    if (gamepads)
        gamepads->setDeadZone(deadZone);
}

float EventDispatcher::getGamepadDeadZone()
{
    startGamepads();
    return gamepads ? gamepads->getDeadZone() : 0.0f;
}

int EventDispatcher::addGamepadMappings(const std::string& mappings)
{
    startGamepads();
    if (!gamepads)
        return -1;
    std::string error;
    const int added = gamepads->addMappings(mappings, &error);
    if (added < 0)
        logAt(LogLevel::Warning, "Gamepads: the mappings were not added (%s)", error.c_str());
    else if (!error.empty())
        logAt(LogLevel::Warning, "Gamepads: a mapping was not added (%s)", error.c_str());
    return added;
}

int EventDispatcher::addGamepadMappingsFromFile(const std::string& path)
{
    // The community database is a few hundred KiB.
    constexpr std::size_t kMaxMappingBytes = 16u << 20;
    std::string text;
    std::string error;
    if (!readRegularFile(ResourcePath::find(path), kMaxMappingBytes, text, &error)) {
        logAt(LogLevel::Warning, "Gamepads: cannot read the mappings \"%s\" (%s)", path.c_str(), error.c_str());
        return -1;
    }
    return addGamepadMappings(text);
}

bool EventDispatcher::rumbleGamepad(int id, float low, float high, float seconds)
{
    startGamepads();
    return gamepads && gamepads->rumble(id, low, high, seconds);
}

} // namespace plenko
