/*
 * Reads an animation's loop counters, frame index and finished state straight from the object,
 * through const pointers, so that a test can check progress without advancing it.
 */
#pragma once

#include "plenko/action/animation.h"

namespace plenko {

// Test-only view of an animation's pass bookkeeping.
template <>
struct PlenkoTestAccess<plenko::Animation> {
    static int loops(const plenko::Animation* animation) { return animation->loops; }
    static int loopCount(const plenko::Animation* animation) { return animation->loopCount; }
    static int frameIndex(const plenko::Animation* animation) { return animation->frameIndex; }
    static bool done(const plenko::Animation* animation) { return animation->isDone(); }
};

} // namespace plenko
