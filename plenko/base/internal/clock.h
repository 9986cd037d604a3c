#pragma once

#include <cstdint>

#include "plenko/base/export.h"

namespace plenko {

/// The engine's high-resolution counter: a monotonic 64-bit count with a known
/// frequency, the zero-length sleep of the frame loop, a sleep until a count
/// is reached and a turn of a busy wait. The default source is CLOCK_MONOTONIC
/// in nanoseconds, a thread yield, an absolute-deadline sleep on the same
/// clock and the processor's spin-wait hint; tests may install their own
/// source to drive the frame loop deterministically.
/// Internal; exported only so that those tests can install it.
class PLENKO_API Clock {
public:
    struct Source {
        std::int64_t (*counter)();   ///< current count
        std::int64_t (*frequency)(); ///< counts per second
        void (*sleepZero)();         ///< gives up the rest of the time slice
        /// Sleeps until counter() has reached the given count (it may wake
        /// later). Null: the source has no timed sleep, and the frame loop
        /// waits with sleepZero() alone.
        void (*sleepUntil)(std::int64_t count) = nullptr;
        /// One turn of a busy wait that keeps the processor: the last stretch
        /// before a frame, after a timed sleep. Null: sleepZero() instead.
        void (*spinPause)() = nullptr;
    };

    static std::int64_t counter();
    static std::int64_t frequency();
    static void sleepZero();
    /// True when the source can sleep until a count (see sleepUntil()).
    static bool canSleepUntil();
    /// Sleeps until counter() has reached `count`; returns at once when it
    /// already has. Only valid when canSleepUntil().
    static void sleepUntil(std::int64_t count);
    /// One turn of the short busy wait after a timed sleep (see
    /// Source::spinPause).
    static void spinPause();

    /// The real monotonic clock (CLOCK_MONOTONIC) in nanoseconds, whatever
    /// source is installed: for measurements that a test's source must not
    /// drive.
    static std::int64_t realNanoseconds();

    /// Replaces the source; restoreDefault() puts the real clock back.
    static void setSource(const Source& source);
    static void restoreDefault();
};

} // namespace plenko
