/*
 * Keeps one process-wide random sequence and picks its seed as late as possible. The public
 * functions take the same lock, and those that draw or report then call seedIfUnseeded, so a seed
 * set beforehand keeps the environment and the clock out of it. The seed is stored beside the
 * generator because draws advance the generator and leave s_seed as it was.
 */
#include "plenko/base/random.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/randomgenerator.h"

namespace plenko {

namespace {

std::mutex s_randomMutex;
RandomGenerator s_generator;
std::uint64_t s_seed = 0;
bool s_seeded = false;

std::uint64_t clockSeed()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    // Two runs started within one tick of the wall clock still differ.
    return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 21);
}

// Decimal digits only: strtoull alone would take a sign, blanks and a
// number's prefix, and wrap "-1" to the largest seed.
bool parseSeed(const char* text, std::uint64_t& seed)
{
    // An empty string would pass the digit loop below and come out of strtoull as 0.
    if (*text == '\0')
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    // strtoull leaves errno alone on success, so an ERANGE left by an earlier call would reject a
    // good number. 18446744073709551616, one past the largest seed, sets it and is refused.
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE)
        return false;
    seed = value;
    return true;
}

std::uint64_t environmentOrClockSeed()
{
    const char* text = std::getenv("PLENKO_SEED");
    std::uint64_t seed = 0;
    if (!text)
        return clockSeed();
    if (parseSeed(text, seed))
        return seed;
    // Read once, so the seed in the warning is the one the run starts from.
    seed = clockSeed();
    logAt(LogLevel::Warning,
          "PLENKO_SEED \"%s\" is not a whole number from 0 to 18446744073709551615: the random numbers start from "
          "the clock's seed %llu",
          text, static_cast<unsigned long long>(seed));
    return seed;
}

// Called with the lock held.
void seedIfUnseeded()
{
    // The mutex is not recursive: nothing called from here on may draw a number.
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
    // Keeps the next draw from seeding again over this seed.
    s_seeded = true;
}

std::uint64_t getRandomSeed()
{
    std::lock_guard<std::mutex> lock(s_randomMutex);
    seedIfUnseeded();
    return s_seed;
}

} // namespace plenko
