#include "plenko/devtools/internal/framelog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/log.h"

namespace plenko {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment()
{
    const std::string& name = EngineOptions::current().frameLog;
    if (name.empty())
        return nullptr;
    const char* path = name.c_str();
    // Never a device, FIFO or socket: a FIFO without a reader would hold
    // the start of the game for ever.
    std::string reason;
    const int fd = createRegularFile(path, &reason);
    std::FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !file) {
        reason = std::string("cannot open the file (") + std::strerror(errno) + ")";
        close(fd);
    }
    if (!file) {
        logAt(LogLevel::Warning, "FrameLog: cannot write \"%s\" (%s); frame times are not logged", path,
              reason.c_str());
        return nullptr;
    }
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::FrameLog(std::FILE* file) : _file(file)
{
}

FrameLog::~FrameLog()
{
    std::fclose(_file);
}

void FrameLog::record(std::int64_t previousStart, std::int64_t start, std::int64_t end, std::int64_t frequency)
{
    if (!_started) {
        _first = start;
        _lastflush = start;
        _started = true;
    }
    const double perMillisecond = static_cast<double>(frequency) / 1000.0;
    std::fprintf(_file, "%.6f %.3f %.3f\n", static_cast<double>(start - _first) / static_cast<double>(frequency),
                 static_cast<double>(start - previousStart) / perMillisecond,
                 static_cast<double>(end - start) / perMillisecond);
    // Buffered, so the log costs the frame almost nothing; flushed once a
    // second for a reader that follows it.
    if (start - _lastflush >= frequency) {
        std::fflush(_file);
        _lastflush = start;
    }
}

} // namespace plenko
