#pragma once

#include <cstdarg>

#include "plenko/base/log.h"

namespace plenko {

// The engine's own lines, each with its level (see LogLevel); written like
// log() (standard error) only when setLogLevel() lets the level through.
// Internal.
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for standard output, like log1().
void logOutAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line the user asked the engine for, such as a replay's verdict: written
// to standard error whatever setLogLevel() says, None included.
void logResult(const char* format, ...) __attribute__((format(printf, 1, 2)));
// logAt() for a caller that already holds the arguments.
void vlogAt(LogLevel level, const char* format, va_list args);

} // namespace plenko
