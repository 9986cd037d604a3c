#include "plenko/node/button.h"

#include <utility>

#include "plenko/base/event.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/math.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/internal/cameraof.h"
#include "plenko/node/sprite.h"

namespace plenko {

Button::Button() : normalSprite(nullptr), pressedSprite(nullptr), listener(nullptr)
{
}

Button* Button::create(const std::string& normalFile, const std::string& pressedFile,
                       std::function<void(Node*)> callback)
{
    Button* button = new Button;
    button->initWithSprites(Sprite::create(normalFile), Sprite::create(pressedFile));
    button->callback = std::move(callback);
    button->autorelease();
    return button;
}

Button* Button::createFromSheet(SpriteSheet* sheet, const std::string& normalName, const std::string& pressedName,
                                std::function<void(Node*)> callback)
{
    Button* button = new Button;
    button->initWithSprites(Sprite::createFromSheet(sheet, normalName), Sprite::createFromSheet(sheet, pressedName));
    button->callback = std::move(callback);
    button->autorelease();
    return button;
}

Button::~Button()
{
    // The dispatcher keeps the listener alive, marked dirty, until the frame
    // ends, so a press being dispatched right now finds it inert.
    if (listener && eventDispatcher)
        eventDispatcher->removeEventListener(listener);
    removeAllChildren(true);
}

void Button::initWithSprites(Sprite* normal, Sprite* pressed)
{
    normalSprite = normal;
    pressedSprite = pressed;
    // The pressed picture is the first child, the normal one the second.
    addChild(pressedSprite);
    addChild(normalSprite);
    pressedSprite->setVisible(false);

    // A dirty listener outlives its button until the frame ends, so its
    // handlers ask the listener (passed in, still valid) before they touch
    // the button at all.
    listener = EventTouchListener::create(this);
    listener->onTouchBegan = [this](Node*, Event* event) { return !event->isDirty() && touchBegan(); };
    listener->onTouchMoved = [this](Node*, Event* event) {
        if (!event->isDirty())
            touchMoved();
    };
    listener->onTouchEnded = [this](Node*, Event* event) {
        if (!event->isDirty())
            touchEnded();
    };
    eventDispatcher->addEventListener(TOUCH, listener);
}

Vec2 Button::getContentSize() const
{
    return normalSprite ? normalSprite->getSize() : Vec2();
}

Rect Button::getContentRect() const
{
    // The pressed picture replaces the normal one in place; the normal one
    // is what the hit test measures.
    return normalSprite ? normalSprite->getBoundingBox() : Rect();
}

bool Button::hitTest()
{
    const Vec2 size = normalSprite->getSize() * normalSprite->getGlobalScale();
    // The pointer is in window pixels; a button in the world is placed in
    // world pixels.
    Vec2 pointer = listener->getTouchGlobalPosition();
    if (const Camera2D* camera = cameraOf(this))
        pointer = camera->screenToWorld(pointer);
    return Math::isInUI(getGlobalPosition(), size, normalSprite->getAnchorPoint(), pointer);
}

void Button::showPressed(bool pressed)
{
    normalSprite->setVisible(!pressed);
    pressedSprite->setVisible(pressed);
}

bool Button::touchBegan()
{
    // Only the button's own flag counts, not its ancestors'.
    if (!visible || !hitTest())
        return false;
    showPressed(true);
    return true;
}

void Button::touchMoved()
{
    showPressed(hitTest());
}

void Button::touchEnded()
{
    showPressed(false);
    if (!hitTest() || !callback)
        return;
    // The callback may destroy this button and with it the stored function,
    // so call a copy, and touch nothing of the button afterwards.
    std::function<void(Node*)> call = callback;
    call(this);
}

} // namespace plenko
