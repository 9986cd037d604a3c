#pragma once

#include <time.h>

#include <cstdint>

// Clocks of the measurements: wall time for frame times, the calling
// thread's CPU time for issue costs (other processes on a shared machine
// cannot inflate it), and the whole process's CPU time for polling costs.
namespace benchclock {

inline std::int64_t read(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline std::int64_t wallNs()
{
    return read(CLOCK_MONOTONIC);
}
inline std::int64_t threadCpuNs()
{
    return read(CLOCK_THREAD_CPUTIME_ID);
}
inline std::int64_t processCpuNs()
{
    return read(CLOCK_PROCESS_CPUTIME_ID);
}

/// A span of those clocks in milliseconds.
inline double ms(std::int64_t ns)
{
    return static_cast<double>(ns) / 1.0e6;
}

} // namespace benchclock
