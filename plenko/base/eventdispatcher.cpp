#include "plenko/base/eventdispatcher.h"

#include <GLFW/glfw3.h>

#include "plenko/base/eventtouchlistener.h"

namespace plenko {

EventDispatcher* EventDispatcher::create()
{
    return new EventDispatcher;
}

EventDispatcher::EventDispatcher()
    : mouseX(0.0), mouseY(0.0), lastX(0.0), lastY(0.0), mouseEventType(MOUSE_DOWN), isMouseDown(0)
{
}

EventDispatcher::~EventDispatcher()
{
    std::vector<EventTouchListener*> dropped;
    dropped.swap(listeners);
    for (EventTouchListener* listener : dropped)
        listener->release();
}

void EventDispatcher::addEventListener(EventType type, EventTouchListener* listener)
{
    // Only touch listeners are kept; taking a reference for any other kind
    // would never be given back.
    if (type != TOUCH)
        return;
    listener->retain();
    listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventTouchListener* listener)
{
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (*it == listener) {
            // Deferred release: the listener may be the one whose handler is
            // running right now, so it must outlive this dispatch.
            listener->autorelease();
            listener->setDirty(true);
            listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::pollEvents()
{
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window)
        return;
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    const bool pressed = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    pollWith(x, y, pressed);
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
        } else if (mouseX != lastX && mouseY != lastY) {
            // A move needs both coordinates to change.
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
    // By index with the count read at every step: handlers may add or remove
    // listeners (a button callback may even replace the whole scene). Removed
    // listeners stay alive until the frame's pool drain, so the one at hand
    // is valid for the whole step.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        EventTouchListener* listener = listeners[i];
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
    }
}

} // namespace plenko
