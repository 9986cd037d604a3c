#pragma once

namespace plenko {

// Engine assertion (internal): unlike assert() it stays in Release builds. It
// reports the failing expression and the engine source file, then stops the run.
[[noreturn]] void plenkoAssertFailed(const char* expression, const char* sourceFile);

#define PLENKO_ASSERT(expression, sourceFile)                                                                          \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            plenkoAssertFailed(#expression, sourceFile);                                                               \
    } while (false)

} // namespace plenko
