/*
 * Keeps one random sequence for the whole process: a generator, its seed and a flag, all guarded
 * by one mutex. Draws and the seed query first settle a seed if there is none yet, so the choice
 * waits for first use. Setting a seed restarts the sequence at once.
 */
#include "plenko/base/random.h"

#include <mutex>
#include <optional>

#include "plenko/base/internal/clockseed.h"
#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/randomgenerator.h"

namespace plenko {

namespace {

std::mutex s_randomMutex;
RandomGenerator s_generator;
std::uint64_t s_seed = 0;
// Separate from the seed because 0 is itself a valid seed.
bool s_seeded = false;

// PLENKO_SEED when set (a bad value was replaced by a clock seed as it was
// read), the clock otherwise.
std::uint64_t environmentOrClockSeed()
{
    const std::optional<std::uint64_t>& seed = EngineOptions::current().seed;
    return seed ? *seed : clockSeed();
}

// Called with the lock held.
void seedIfUnseeded()
{
    if (s_seeded)
        return;
    s_seed = environmentOrClockSeed();
    s_generator.reseed(s_seed);
    s_seeded = true;
}

} // namespace

std::uint64_t random()
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    seedIfUnseeded();
    return s_generator.next();
}

int randomInt(int lo, int hi)
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    seedIfUnseeded();
    return static_cast<int>(s_generator.intBetween(lo, hi));
}

float randomFloat(float lo, float hi)
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    seedIfUnseeded();
    return s_generator.floatBetween(lo, hi);
}

void setRandomSeed(std::uint64_t seed)
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    s_seed = seed;
    s_generator.reseed(seed);
    // Without this the next draw would pick its own seed and discard this one.
    s_seeded = true;
}

std::uint64_t getRandomSeed()
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    // Settles the seed without drawing, so the sequence does not advance.
    seedIfUnseeded();
    return s_seed;
}

} // namespace plenko
