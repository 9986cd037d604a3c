/*
 * Builds keyboard listeners and answers their position queries from the dispatcher's cursor.
 */
#include "plenko/base/eventkeybord.h"

#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"

namespace plenko {

EventKeyBord::EventKeyBord() = default;

EventKeyBord* EventKeyBord::create(Node* target)
{
    EventKeyBord* listener = new EventKeyBord;
    // Hands the creation reference to the pool, so register the listener before the pool drains.
    listener->autorelease();
    listener->target = target;
    return listener;
}

Vec2 EventKeyBord::getTouchGlobalPosition()
{
    return Director::getInstance()->getEventDispatcher()->getCursorPosition();
}

} // namespace plenko
