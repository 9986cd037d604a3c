#include "plenko/action/animationcache.h"

#include <utility>

#include "plenko/action/animation.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/serviceends.h"

namespace plenko {

AnimationCache::AnimationCache() = default;

AnimationCache::~AnimationCache()
{
    removeAllAnimations();
}

namespace {

AnimationCache* s_instance = nullptr;

} // namespace

AnimationCache* AnimationCache::getInstance()
{
    return EngineLifetime::instance<AnimationCache>(s_instance, "AnimationCache");
}

void endAnimationCache()
{
    AnimationCache* cache = EngineLifetime::takeInstance(s_instance);
    if (cache) {
        cache->removeAllAnimations();
        cache->release();
    }
}

void AnimationCache::addAnimation(const std::string& name, Animation* animation)
{
    animations.try_emplace(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name)
{
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name)
{
    auto found = animations.find(name);
    if (found == animations.end())
        return;
    // Out of the store before the release, which may reach the cache again.
    RefPtr<Animation> removed = std::move(found->second);
    animations.erase(found);
}

void AnimationCache::removeAllAnimations()
{
    // Swap the entries out first: releasing an animation may run code that
    // reaches the cache again.
    std::unordered_map<std::string, RefPtr<Animation>> dropped;
    dropped.swap(animations);
}

} // namespace plenko
