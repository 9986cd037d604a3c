#pragma once

#include "plenko/action/animation.h"

// Test-only view of an animation's pass bookkeeping.
template <>
struct PlenkoTestAccess<Animation> {
    static int loops(const Animation* animation) { return animation->loops; }
    static int loopCount(const Animation* animation) { return animation->loopCount; }
    static int frameIndex(const Animation* animation) { return animation->frameIndex; }
    static bool done(const Animation* animation) { return animation->isDone(); }
};
