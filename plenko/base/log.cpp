/*
 * Filters messages by one global threshold and hands those that pass to LogSink with the stream to
 * use. The variadic functions gather their arguments into a va_list and meet in writeAt, except
 * logResult, which calls the sink directly and so is not silenced by any level.
 */
#include "plenko/base/log.h"

#include <atomic>
#include <cstdarg>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/logsink.h"

namespace plenko {

namespace {

// Atomic so one thread may change the level while others log; relaxed order suffices because no
// other data is published through it.
std::atomic<LogLevel> s_level{LogLevel::Debug};

bool isWritten(LogLevel level)
{
    const LogLevel threshold = s_level.load(std::memory_order_relaxed);
    // None is tested by itself, so it silences every level wherever it stands in the enum.
    return threshold != LogLevel::None && level >= threshold;
}

void writeAt(LogLevel level, LogSink::Stream stream, const char* format, va_list args)
{
    if (isWritten(level))
        LogSink::writeLine(stream, format, args);
}

} // namespace

void setLogLevel(LogLevel level)
{
    s_level.store(level, std::memory_order_relaxed);
}

LogLevel getLogLevel()
{
    return s_level.load(std::memory_order_relaxed);
}

void logAt(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeAt(level, LogSink::Stream::Error, format, args);
    va_end(args);
}

void logOutAt(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeAt(level, LogSink::Stream::Output, format, args);
    va_end(args);
}

void logResult(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogSink::writeLine(LogSink::Stream::Error, format, args);
    va_end(args);
}

// The caller started args and must end it; after this call its position is not to be relied on.
void vlogAt(LogLevel level, const char* format, va_list args)
{
    writeAt(level, LogSink::Stream::Error, format, args);
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeAt(LogLevel::Info, LogSink::Stream::Error, format, args);
    va_end(args);
}

void log1(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeAt(LogLevel::Info, LogSink::Stream::Output, format, args);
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
