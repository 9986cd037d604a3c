#include "plenko/base/eventtouchlistener.h"

#include "plenko/base/director.h"

namespace plenko {

EventTouchListener::EventTouchListener() : isTouching(false), touchPos(0.0f, 0.0f)
{
}

EventTouchListener* EventTouchListener::create(Node* target)
{
    EventTouchListener* listener = new EventTouchListener;
    listener->autorelease();
    listener->target = target;
    return listener;
}

Vec2 EventTouchListener::getTouchGlobalPosition()
{
    // The window system counts y downward from the top; nodes count upward
    // from the bottom.
    const float height = Director::getInstance()->getWindowSize().y;
    return Vec2(touchPos.x, height - touchPos.y);
}

void EventTouchListener::setPos(float x, float y)
{
    touchPos = Vec2(x, y);
}

} // namespace plenko
