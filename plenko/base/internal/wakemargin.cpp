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
    // The largest sample once the worst few are set aside (all of them while
    // there are only a few).
    std::array<std::int64_t, kSamples> sorted = _late;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(_count);
    const std::size_t skip = _count > kIgnoredWorst ? kIgnoredWorst : 0;
    const auto kept = end - 1 - static_cast<std::ptrdiff_t>(skip);
    std::nth_element(sorted.begin(), kept, end);
    const std::int64_t late = *kept;
    _margin = std::min(late + late / 2, _ceiling);
}

} // namespace plenko
