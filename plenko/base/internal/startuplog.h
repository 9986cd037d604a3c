#pragma once

#include <cstdint>

namespace plenko {

/// Where the time to the first frame goes, for measurement runs
/// (bench_launch): when the environment variable PLENKO_STARTUP_LOG names a
/// file, the engine appends one line per step until its first frame has been
/// drawn, each written at once (a run may end inside the first swap):
///
///   mark <step> <t>            a step of the start-up ended at t
///   span <work> <t> <ns>       a piece of work (a picture, the font, the
///                              sound device) ended at t and took ns
///
/// t is CLOCK_MONOTONIC in nanoseconds. A process cannot see the moment it
/// was started, so the reader, which spawned it, subtracts its own clock
/// reading from before the spawn. The first mark, "library", is written
/// while the engine library's initialisers run: every library it needs has
/// been loaded by then. Nothing is measured or written when the variable is
/// not set; a mark then costs one test of a flag. Any thread may record.
class StartupLog {
public:
    /// Writes a mark for step (a short word without spaces).
    static void mark(const char* step);
    /// Stops the log: the first frame is out, later work is not start-up.
    static void finish();
    /// True while lines are written.
    static bool isOn();

    /// Measures a piece of work from construction to destruction and writes
    /// it as a span named work (a string that outlives the object).
    class Span {
    public:
        explicit Span(const char* work);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const char* _work;
        std::int64_t _start;
    };
};

} // namespace plenko
