#pragma once

#include <string>
#include <unordered_map>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class EngineLifetime;

class Animation;

/// The engine-wide store of animations by name, so a game builds an
/// animation once and runs it by name later. It hands out the stored object
/// itself, so every run of a name shares one animation and its state.
///
/// Ownership: each entry holds one reference; getAnimation takes none for
/// the caller. The singleton is created by the first getInstance() and
/// released, with every entry, when the engine ends (the director's
/// release). Frame-loop thread only, no lock.
class PLENKO_API AnimationCache : public Ref {
public:
    /// The singleton, created with new (count 1) on first use.
    static AnimationCache* getInstance();

    /// Stores and retains animation under name. A name already present
    /// keeps its animation; the new one is then not retained.
    void addAnimation(const std::string& name, Animation* animation);
    /// The stored animation, or null for an unknown name.
    Animation* getAnimation(const std::string& name);
    /// Releases and forgets the entry, if there is one.
    void removeAnimation(const std::string& name);
    /// Releases every stored animation and empties the store.
    void removeAllAnimations();

    /// Releases every stored animation.
    ~AnimationCache() override;

private:
    // Creates the singleton (getInstance()).
    friend class EngineLifetime;
    PLENKO_TEST_ACCESS

    AnimationCache();

    std::unordered_map<std::string, RefPtr<Animation>> animations;
};

} // namespace plenko
