#pragma once

#include <array>
#include <cstdint>

namespace plenko {

/// How early the frame loop must wake from a timed sleep to start the next
/// frame on time. A timed sleep wakes late by however long this machine's
/// scheduler takes; the loop sleeps until `margin()` counts before the frame
/// is due and polls the rest. The margin is the median of the last 32
/// lateness samples: about half the wake-ups then poll for a little while
/// and the other half start their frame a little late (by the difference
/// from the median, tenths of a millisecond on a quiet machine). Covering
/// the slower wake-ups too (a margin from the 90th percentile, with some on
/// top) measured no more precise here and polled several times as long in
/// every frame: the polling was a sixth of a small game's CPU, and a long
/// poll is itself more likely to be interrupted.
/// The margin never exceeds `ceiling`: a wake-up delayed by a stall (the
/// process preempted for tens of milliseconds) says nothing about the timer,
/// and a margin wider than the time left in a frame would stop the loop from
/// sleeping at all, so no later sample could ever narrow it again.
class WakeMargin {
public:
    /// `initial` is used until the first sleep has been measured; `ceiling`
    /// bounds the margin (counts).
    WakeMargin(std::int64_t initial, std::int64_t ceiling);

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
    std::int64_t _ceiling;
    std::int64_t _margin;
};

} // namespace plenko
