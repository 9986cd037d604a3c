#include "plenko/base/internal/check.h"

#include <cstdarg>
#include <cstdlib>

#include "plenko/base/internal/logsink.h"
#include "plenko/base/log.h"

namespace plenko {

void plenkoAssertFailed(const char* expression, const char* sourceFile)
{
    log("Assertion failed: %s, file %s", expression, sourceFile);
    std::abort();
}

void plenkoMisuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogSink::writeLine(LogSink::Stream::Error, format, args);
    va_end(args);
    std::abort();
}

} // namespace plenko
