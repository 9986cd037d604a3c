/*
 * Both ways of ending the run log at Error level first and abort last, since nothing after the
 * abort would run.
 */
#include "plenko/base/internal/check.h"

#include <cstdarg>
#include <cstdlib>

#include "plenko/base/internal/logat.h"

namespace plenko {

void plenkoAssertFailed(const char* expression, const char* sourceFile)
{
    logAt(LogLevel::Error, "Assertion failed: %s, file %s", expression, sourceFile);
    std::abort();
}

void plenkoMisuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlogAt(LogLevel::Error, format, args);
    va_end(args);
    std::abort();
}

} // namespace plenko
