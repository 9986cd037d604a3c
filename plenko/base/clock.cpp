/*
 * Sends each clock call through a replaceable table of three functions, swapped as a whole so that
 * the counter and its frequency stay in step.
 */
#include "plenko/base/clock.h"

#include <ctime>
#include <thread>

namespace plenko {

namespace {

std::int64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005, in step with
    // nanosecondFrequency().
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::int64_t nanosecondFrequency()
{
    return 1000000000LL;
}

void yieldThread()
{
    std::this_thread::yield();
}

const Clock::Source kDefaultSource = {monotonicNanoseconds, nanosecondFrequency, yieldThread};
Clock::Source s_source = kDefaultSource;

} // namespace

std::int64_t Clock::counter()
{
    return s_source.counter();
}

std::int64_t Clock::frequency()
{
    return s_source.frequency();
}

void Clock::sleepZero()
{
    s_source.sleepZero();
}

void Clock::setSource(const Source& source)
{
    s_source = source;
}

void Clock::restoreDefault()
{
    s_source = kDefaultSource;
}

} // namespace plenko
