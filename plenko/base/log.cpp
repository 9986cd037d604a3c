#include "plenko/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace plenko {

namespace {

constexpr std::size_t kBufferSize = 6000000;

// One buffer for both channels; the lock makes formatting and writing one
// step, so lines from different threads never mix.
std::mutex& logMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

char* logBuffer()
{
    static char* buffer = new char[kBufferSize];
    return buffer;
}

void writeLine(std::FILE* stream, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(logMutex());
    char* buffer = logBuffer();
    int length = std::vsnprintf(buffer, kBufferSize - 1, format, args);
    if (length < 0)
        length = 0;
    std::size_t used = static_cast<std::size_t>(length);
    if (used > kBufferSize - 2)
        used = kBufferSize - 2; // cut to leave room for "\n" and the zero
    buffer[used] = '\n';
    buffer[used + 1] = '\0';
    std::fwrite(buffer, 1, used + 1, stream);
    std::fflush(stream);
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(stderr, format, args);
    va_end(args);
}

void log1(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(stdout, format, args);
    va_end(args);
}

const char* getName()
{
    return "Plenko";
}

const char* getVersion()
{
    return "0.0.1 Alpha";
}

} // namespace plenko
