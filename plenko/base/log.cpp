#include "plenko/base/log.h"

#include <cstdarg>

#include "plenko/base/internal/logsink.h"

namespace plenko {

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogSink::writeLine(LogSink::Stream::Error, format, args);
    va_end(args);
}

void log1(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogSink::writeLine(LogSink::Stream::Output, format, args);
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
