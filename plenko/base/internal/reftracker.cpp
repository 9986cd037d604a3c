/*
 * Keeps the latest releases in a ring, where each new one overwrites the oldest.
 */
#include "plenko/base/internal/reftracker.h"

namespace plenko {

void RefTracker::rememberRelease(const Ref* object, const std::type_info& type)
{
    released[nextReleased] = Released{object, &type};
    nextReleased = (nextReleased + 1) % kRemembered;
}

const std::type_info* RefTracker::releasedType(const Ref* object) const
{
    // Newest first, as addresses get reused; adding kRemembered avoids wrapping below zero: next
    // 0, back 1 gives 63.
    for (std::size_t back = 1; back <= kRemembered; ++back) {
        const Released& entry = released[(nextReleased + kRemembered - back) % kRemembered];
        if (entry.object == object && entry.type)
            return entry.type;
    }
    return nullptr;
}

} // namespace plenko
