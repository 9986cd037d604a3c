#include "plenko/base/internal/startuplog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "plenko/base/internal/clock.h"
#include "plenko/base/internal/engineoptions.h"

namespace plenko {

namespace {

// The descriptor is set while the library's initialisers run, before any
// thread of the engine exists, and never changes afterwards: finish() only
// clears the flag, so a thread that saw it set still writes to an open file.
int s_fd = -1;
std::atomic<bool> s_on{false};

// One write() per line: lines from different threads never interleave in a
// file opened for appending.
void writeLine(const char* text, int length)
{
    if (length > 0 && write(s_fd, text, static_cast<std::size_t>(length)) < 0) {
        // A log that cannot be written measures nothing; the run goes on.
    }
}

struct LogOpener {
    LogOpener()
    {
        const std::string& path = EngineOptions::current().startupLog;
        if (path.empty())
            return;
        s_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (s_fd < 0)
            return;
        s_on.store(true);
        StartupLog::mark("library");
    }
};

const LogOpener s_opener;

} // namespace

void StartupLog::mark(const char* step)
{
    if (!s_on.load(std::memory_order_relaxed))
        return;
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, "mark %s %lld\n", step, static_cast<long long>(Clock::realNanoseconds()));
    writeLine(line, length);
}

void StartupLog::finish()
{
    s_on.store(false);
}

bool StartupLog::isOn()
{
    return s_on.load(std::memory_order_relaxed);
}

StartupLog::Span::Span(const char* work) : _work(work), _start(isOn() ? Clock::realNanoseconds() : 0)
{
}

StartupLog::Span::~Span()
{
    if (_start == 0 || !isOn())
        return;
    const std::int64_t end = Clock::realNanoseconds();
    char line[160];
    const int length = std::snprintf(line, sizeof line, "span %s %lld %lld\n", _work, static_cast<long long>(end),
                                     static_cast<long long>(end - _start));
    writeLine(line, length);
}

} // namespace plenko
