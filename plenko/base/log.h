#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// How much the engine says, least important first. Every line has one of
/// the first four levels; a line is written when its level is at least the
/// one set with setLogLevel(). NONE writes nothing at all.
///
/// The engine's chatter (a line per glyph built, the HTTP "code:" lines, the
/// texture-cache report) is DEBUG; plain log() and log1() lines, the game's
/// own included, are INFO; files that cannot be loaded or saved, sound that
/// cannot play and a node put in a second parent are WARNING; misuse that
/// ends the process and failed assertions are ERROR.
enum class LogLevel {
    DEBUG,   ///< the engine's chatter; the default setting
    INFO,    ///< plain log() and log1() lines
    WARNING, ///< what did not load, save or play, and a second parent
    ERROR,   ///< misuse that stops the process, and failed assertions
    NONE,    ///< a setting only: no line at all
};

/// Writes only lines of `level` and above from now on (NONE: no line at
/// all, not even the one before a misuse stops the process). The default is
/// DEBUG: every line. Safe from any thread.
PLENKO_API void setLogLevel(LogLevel level);
/// The level set last; DEBUG until setLogLevel() is called.
PLENKO_API LogLevel getLogLevel();

/// Formats like printf, appends one `"\n"` and writes the line, at INFO
/// level, to the debugger channel (standard error on this platform). Lines
/// longer than the 6 MB buffer are cut. Safe from any thread: lines never
/// interleave.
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
