#pragma once

#include <array>
#include <cstdint>

namespace plenko {

/// How early the frame loop must wake from a timed sleep to start the next
/// frame on time. A timed sleep wakes late by however long this machine's
/// scheduler takes; the loop sleeps until `margin()` counts before the frame
/// is due and polls the rest. The margin follows the recent wake-ups: the
/// worst of the last few lateness samples, with half again on top, so a
/// machine whose sleeps wake late gets a wider margin and a quiet one spends
/// almost no time polling.
class WakeMargin {
public:
    /// `initial` is used until the first sleep has been measured.
    explicit WakeMargin(std::int64_t initial);

    /// Counts before the deadline at which the loop should wake.
    std::int64_t margin() const { return _margin; }
    /// Records one sleep that was asked to end at `target` and ended at
    /// `woke` (a count; earlier than `target` counts as on time).
    void record(std::int64_t target, std::int64_t woke);

private:
    static constexpr std::size_t kSamples = 32;

    std::array<std::int64_t, kSamples> _late{};
    std::size_t _next = 0;
    std::size_t _count = 0;
    std::int64_t _margin;
};

} // namespace plenko
