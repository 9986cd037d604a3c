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
    const std::int64_t worst = *std::max_element(_late.begin(), _late.begin() + static_cast<std::ptrdiff_t>(_count));
    _margin = std::min(worst + worst / 2, _ceiling);
}

} // namespace plenko
