#pragma once

/// \file
/// The engine's random numbers: one sequence per run, from a seed that can
/// be set, so a run can be played again exactly (Director::startReplay sets
/// a recording's seed before the game's first scene is made).

#include <cstdint>

#include "plenko/base/export.h"

namespace plenko {

/// The next 64 random bits of the engine's sequence. The first number drawn
/// (or getRandomSeed()) picks the seed when none was set: the whole number
/// in the environment variable PLENKO_SEED (0 to 2^64 - 1, decimal), else
/// one from the clock; a PLENKO_SEED that is not such a number costs one
/// Warning line and the clock's seed is used. The same seed gives the same
/// numbers on every machine and standard library. Safe from any thread,
/// but only the frame-loop thread's draws happen in a replayable order.
PLENKO_API std::uint64_t random();
/// A whole number from lo to hi, both included, every one equally likely
/// (no bias from a remainder); the bounds are swapped when hi < lo.
PLENKO_API int randomInt(int lo, int hi);
/// A float from lo up to but never reaching hi; lo when the two are equal,
/// the bounds swapped when hi < lo.
PLENKO_API float randomFloat(float lo, float hi);
/// Starts the sequence that seed gives, from its beginning; every later
/// draw follows from it. Overrides PLENKO_SEED and the clock.
PLENKO_API void setRandomSeed(std::uint64_t seed);
/// The seed the current sequence started from (picked as random() says when
/// none was set yet).
PLENKO_API std::uint64_t getRandomSeed();

} // namespace plenko
