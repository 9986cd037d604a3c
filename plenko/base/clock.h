#pragma once

#include <cstdint>

#include "plenko/base/export.h"

namespace plenko {

/// The engine's high-resolution counter: a monotonic 64-bit count with a known
/// frequency, and the zero-length sleep of the frame loop. The default source
/// is CLOCK_MONOTONIC in nanoseconds and a thread yield; tests may install
/// their own source to drive the frame loop deterministically.
class PLENKO_API Clock {
public:
    struct Source {
        std::int64_t (*counter)();   ///< current count
        std::int64_t (*frequency)(); ///< counts per second
        void (*sleepZero)();         ///< gives up the rest of the time slice
    };

    static std::int64_t counter();
    static std::int64_t frequency();
    static void sleepZero();

    /// Replaces the source; restoreDefault() puts the real clock back.
    static void setSource(const Source& source);
    static void restoreDefault();
};

} // namespace plenko
