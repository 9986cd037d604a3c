#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// Formats like printf, appends one "\n" and writes the line to the debugger
/// channel (standard error on this platform). Lines longer than the 6 MB
/// buffer are cut. Safe from any thread: lines never interleave.
PLENKO_API void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Same as log(), but the line goes to standard output.
PLENKO_API void log1(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern "C" {
/// The library's name, "Plenko".
PLENKO_API const char* getName();
/// The library's version, "0.0.1 Alpha".
PLENKO_API const char* getVersion();
}

} // namespace plenko
