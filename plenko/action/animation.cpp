#include "plenko/action/animation.h"

#include <climits>

#include "plenko/node/sprite.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

Animation::Animation() : sprite(nullptr), restoreOrigin(true), frameIndex(0), loops(1), loopCount(0)
{
    started = true;
}

Animation::~Animation()
{
    clear();
}

Animation* Animation::create()
{
    Animation* animation = new Animation;
    animation->autorelease();
    return animation;
}

void Animation::addFrameFile(std::string fileName)
{
    Texture2D* frame = TextureCache::getInstance()->getTexture2DByName(fileName);
    if (!frame)
        return;
    frames.emplace_back(frame);
}

void Animation::setPerFrameDelay(float delay)
{
    duration = delay;
}

void Animation::setLoops(int value)
{
    loops = value < 0 ? INT_MAX : value;
}

void Animation::setOriginTexture(bool restore)
{
    restoreOrigin = restore;
}

void Animation::setTarget(Node* node)
{
    sprite = dynamic_cast<Sprite*>(node);
    if (!sprite)
        return;
    // A second run (perhaps on another sprite) replaces the remembered
    // texture, which may be the same texture.
    originTexture.set(sprite->getTexture2D());
}

void Animation::update()
{
    if (!sprite || frames.empty())
        return;

    elapsed += frameTime;
    if (elapsed < duration)
        return;

    if (frameIndex < static_cast<int>(frames.size())) {
        sprite->setTexture2D(frames[frameIndex].get());
        elapsed = 0.0f;
        ++frameIndex;
        return;
    }

    // Every frame of this pass has had its delay, and one more delay has
    // passed since the last one.
    if (loopCount > loops) {
        done = true;
        reset();
        if (restoreOrigin && originTexture)
            sprite->setTexture2D(originTexture.get());
        return;
    }
    reset();
    ++loopCount;
}

void Animation::reset()
{
    elapsed = 0.0f;
    frameIndex = 0;
}

void Animation::clear()
{
    frames.clear();
    originTexture.reset();
}

} // namespace plenko
