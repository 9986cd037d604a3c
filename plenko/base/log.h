#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// How much the engine says, least important first. Every line has one of
/// the first four levels; a line is written when its level is at least the
/// one set with setLogLevel(). None writes nothing but a replay's verdict.
///
/// The engine's chatter (a line per glyph built, the HTTP "code:" lines, the
/// texture-cache report) is Debug; plain log() and log1() lines, the game's
/// own included, are Info; files that cannot be loaded or saved, sound that
/// cannot play and a node put in a second parent are Warning; misuse that
/// ends the process and failed assertions are Error.
///
/// The enumerators are not spelled in capitals: DEBUG, ERROR and NONE are
/// macros in many games' builds (-DDEBUG, platform headers), and a macro
/// would turn LogLevel::DEBUG into nonsense in every file that includes this.
enum class LogLevel {
    Debug,   ///< the engine's chatter; the default setting
    Info,    ///< plain log() and log1() lines
    Warning, ///< what did not load, save or play, and a second parent
    Error,   ///< misuse that stops the process, and failed assertions
    None,    ///< a setting only: no line but a replay's verdict and a scene dump
};

/// Writes only lines of `level` and above from now on (None: no line at
/// all, not even the one before a misuse stops the process). A replay's
/// verdict ("replay matched N frames", or why it failed) and the lines of
/// Director::dumpScene() are written whatever the level: they are what was
/// asked for. The default is Debug: every line. Safe from any thread.
PLENKO_API void setLogLevel(LogLevel level);
/// The level set last; Debug until setLogLevel() is called.
PLENKO_API LogLevel getLogLevel();

/// Formats like printf, appends one `"\n"` and writes the line, at Info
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
