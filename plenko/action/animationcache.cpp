#include "plenko/action/animationcache.h"

#include "plenko/action/animation.h"

namespace plenko {

AnimationCache::AnimationCache() = default;

AnimationCache::~AnimationCache()
{
    removeAllAnimations();
}

AnimationCache* AnimationCache::getInstance()
{
    static AnimationCache* instance = new AnimationCache;
    return instance;
}

void AnimationCache::addAnimation(const std::string& name, Animation* animation)
{
    if (animations.emplace(name, animation).second)
        animation->retain();
}

Animation* AnimationCache::getAnimation(const std::string& name)
{
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second;
}

void AnimationCache::removeAnimation(const std::string& name)
{
    auto found = animations.find(name);
    if (found == animations.end())
        return;
    Animation* animation = found->second;
    animations.erase(found);
    animation->release();
}

void AnimationCache::removeAllAnimations()
{
    // Swap the entries out first: releasing an animation may run code that
    // reaches the cache again.
    std::unordered_map<std::string, Animation*> dropped;
    dropped.swap(animations);
    for (auto& entry : dropped)
        entry.second->release();
}

} // namespace plenko
