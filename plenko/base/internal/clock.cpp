#include "plenko/base/internal/clock.h"

#include <cerrno>
#include <ctime>
#include <thread>

namespace plenko {

namespace {

std::int64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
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

// An absolute deadline on the same clock as the counter, so a sleep cut short
// by a signal resumes towards the same moment instead of drifting.
void sleepUntilNanoseconds(std::int64_t deadline)
{
    timespec until;
    until.tv_sec = static_cast<time_t>(deadline / 1000000000LL);
    until.tv_nsec = static_cast<long>(deadline % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Tells the processor this is a wait loop (it saves power and leaves the
// other hardware thread of the core more room); the thread keeps running.
void spinOnce()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

const Clock::Source kDefaultSource = {monotonicNanoseconds, nanosecondFrequency, yieldThread, sleepUntilNanoseconds,
                                      spinOnce};
Clock::Source s_source = kDefaultSource;

} // namespace

std::int64_t Clock::realNanoseconds()
{
    return monotonicNanoseconds();
}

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

bool Clock::canSleepUntil()
{
    return s_source.sleepUntil != nullptr;
}

void Clock::sleepUntil(std::int64_t count)
{
    if (s_source.counter() < count)
        s_source.sleepUntil(count);
}

void Clock::spinPause()
{
    if (s_source.spinPause)
        s_source.spinPause();
    else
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
