/*
 * Builds autoreleased gamepad listeners bound to a node and answers their position queries from
 * the dispatcher's cursor.
 */
#include "plenko/base/eventgamepad.h"

#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"

namespace plenko {

EventGamepad::EventGamepad() = default;

EventGamepad* EventGamepad::create(Node* target)
{
    EventGamepad* listener = new EventGamepad;
    listener->autorelease();
    listener->target = target;
    return listener;
}

Vec2 EventGamepad::getTouchGlobalPosition()
{
    // Already y up, so it needs no height flip, unlike EventTouchListener's touchPos.
    return Director::getInstance()->getEventDispatcher()->getCursorPosition();
}

} // namespace plenko
