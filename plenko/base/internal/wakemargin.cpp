/*
 * Keeps recent wake-up latenesses in a ring and turns each new one into a capped median margin.
 */
#include "plenko/base/internal/wakemargin.h"

#include <algorithm>

namespace plenko {

WakeMargin::WakeMargin(std::int64_t initial, std::int64_t ceiling)
    : _ceiling(ceiling), _margin(std::min(initial, ceiling))
{
}

void WakeMargin::record(std::int64_t target, std::int64_t woke)
{
    _late[_next] = std::max<std::int64_t>(0, woke - target);
    _next = (_next + 1) % kSamples;
    _count = std::min(_count + 1, kSamples);
    // The median of the samples so far.
    std::array<std::int64_t, kSamples> sorted = _late;
    // Slots past _count still hold zeros, which would drag the median down.
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(_count);
    // An even count takes the upper middle: 1, 3, 5, 9 gives 5.
    const auto kept = sorted.begin() + static_cast<std::ptrdiff_t>(_count / 2);
    std::nth_element(sorted.begin(), kept, end);
    _margin = std::min(*kept, _ceiling);
}

} // namespace plenko
