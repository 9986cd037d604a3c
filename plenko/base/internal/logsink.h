#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>

#include "plenko/base/export.h"

namespace plenko {

/// The one way engine output leaves the engine: log() and log1() hand their
/// lines here, and by default they go to standard error and standard output.
/// Tests swap in a writer of their own to see the exact lines. Internal and
/// never installed; exported only because the tests, which link the shared
/// library, must reach it.
class PLENKO_API LogSink {
public:
    /// log() writes Error lines (standard error), log1() Output lines
    /// (standard output).
    enum class Stream { Error, Output };
    /// Receives one whole line, its "\n" included. Called under the log
    /// lock: never from two threads at once.
    using Writer = std::function<void(Stream stream, const char* line, std::size_t length)>;

    /// Formats like vprintf, appends one "\n" and writes the line; lines
    /// longer than the 6 MB buffer are cut. Safe from any thread: formatting
    /// and writing are one step under the lock, so lines never mix.
    static void writeLine(Stream stream, const char* format, va_list args);
    /// Makes writer receive every line from now on and returns the one it
    /// replaces; an empty writer restores the standard streams.
    static Writer setWriter(Writer writer);
};

} // namespace plenko
