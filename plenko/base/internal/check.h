#pragma once

namespace plenko {

// Engine assertion (internal): unlike assert() it stays in Release builds. It
// reports the failing expression and the engine source file, then stops the run.
[[noreturn]] void plenkoAssertFailed(const char* expression, const char* sourceFile);

// A game used the engine in a way it cannot go on from (internal). Writes the
// one line, formatted like printf, that names the mistake and the remedy, then
// aborts like a failed assertion, so a debugger stops and the exit status is
// the same (SIGABRT).
[[noreturn]] void plenkoMisuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define PLENKO_ASSERT(expression, sourceFile)                                                                          \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            plenkoAssertFailed(#expression, sourceFile);                                                               \
    } while (false)

} // namespace plenko
