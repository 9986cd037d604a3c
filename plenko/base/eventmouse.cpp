/*
 * Builds mouse listeners, which store no position and ask the dispatcher each time.
 */
#include "plenko/base/eventmouse.h"

#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"

namespace plenko {

EventMouse::EventMouse() = default;

EventMouse* EventMouse::create(Node* target)
{
    EventMouse* listener = new EventMouse;
    listener->autorelease();
    // Once registered, removeEventListenersOf finds the listener by this pointer, then nulls it.
    listener->target = target;
    return listener;
}

Vec2 EventMouse::getTouchGlobalPosition()
{
    return Director::getInstance()->getEventDispatcher()->getCursorPosition();
}

} // namespace plenko
