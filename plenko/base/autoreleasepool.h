#pragma once

#include <vector>

#include "plenko/base/export.h"

namespace plenko {

class EngineLifetime;

class Ref;

/// Singleton that holds the pending releases of autorelease(). The director
/// drains it at the end of every frame. Each entry stands for one reference
/// that the caller of autorelease() gave up; the pool owns none of its own.
/// Frame-loop thread only. Created by the first getInstance(); freed, after
/// a last drain, when the engine ends (the director's release).
class PLENKO_API AutoReleasePool {
public:
    /// The pool, created on the first call; after the engine ended, asking
    /// for it before a new Application exists stops the process with one
    /// line naming the mistake.
    static AutoReleasePool* getInstance();

    /// Appends one pending release (no retain, no duplicate check).
    void addObjct(Ref* object);
    /// Cancels one pending release of the object, if there is one.
    void removeObject(Ref* object);
    /// Releases every entry in order; objects autoreleased during the drain
    /// are released by the same drain.
    void clear();
    /// The number of pending releases (an object autoreleased twice counts
    /// twice).
    int getSize() const;

    /// Releases whatever is still pending, as clear() does.
    virtual ~AutoReleasePool();

private:
    // Creates the singleton (getInstance()).
    friend class EngineLifetime;
    AutoReleasePool();

    std::vector<Ref*> _objects;
};

} // namespace plenko
