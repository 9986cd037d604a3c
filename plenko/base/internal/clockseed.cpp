/*
 * Derives a seed from two clocks.
 */
#include "plenko/base/internal/clockseed.h"

#include <chrono>

namespace plenko {

std::uint64_t clockSeed()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    // Shifting the steady count keeps the two counts' fastest-changing low bits from overlapping.
    return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 21);
}

} // namespace plenko
