#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plenko {

// The engine's switches, the PLENKO_* environment variables, one field
// each. They are read in one place with one rule per kind:
//
//   on/off   1, 0, on, off, true, false
//   number   decimal digits only, 0 to 18446744073709551615
//   path     as given; empty is the same as not set
//
// A value that does not follow its rule costs one Warning line naming the
// variable, the value and what is used instead. The README lists every
// switch with its values and default. Internal.
struct EngineOptions {
    /// PLENKO_ATLAS: texture caches pack pictures into atlas pages. Off
    /// until pictures packed into pages draw within one level of textures
    /// of their own everywhere: at 3x magnification a quad's edge that falls
    /// on a pixel centre samples exactly halfway between two texels, and the
    /// page's coordinates round that half either way (up to two levels where
    /// both axes and blending meet).
    bool atlas = false;
    /// PLENKO_FILL_SAVING: sprites skip their transparent texels and draw
    /// opaque parts unblended.
    bool fillSaving = true;
    /// PLENKO_WATCH: changed resource files are reloaded while the game runs.
    bool watch = false;
    /// PLENKO_RECORD: the run's input is recorded to this file.
    std::string record;
    /// PLENKO_REPLAY: the run replays this recording (and does not record).
    std::string replay;
    /// PLENKO_REPLAY_FAST: a replay runs its frames back to back.
    bool replayFast = false;
    /// PLENKO_SEED: the random numbers' seed; none when unset (the clock
    /// seeds at the first number). A bad value is replaced by a clock seed
    /// here, so that the warning can name it.
    std::optional<std::uint64_t> seed;
    /// PLENKO_FRAME_LOG: a file that gets one line of times per frame.
    std::string frameLog;
    /// PLENKO_STARTUP_LOG: a file that gets the start-up's steps.
    std::string startupLog;

    /// Reads every switch from the environment now, warning about bad values.
    static EngineOptions fromEnvironment();

    /// The switches as read when the engine last started (an application's
    /// constructor); before the first start, as read on first use, which is
    /// the library's load. Frame-loop thread, or the load.
    static const EngineOptions& current();
    /// Reads the switches again for an engine that starts now.
    static void readAtStart();
};

} // namespace plenko
