#pragma once

#include <cstdint>

#include "plenko/base/export.h"

namespace plenko {

/// A sound started with AudioEngine::playSound, to control it while it
/// plays. 0 is no sound: playSound gives it when nothing was started, and
/// every operation on it (or on a sound that has ended or was stopped) does
/// nothing, harmlessly.
using SoundHandle = std::uint64_t;

/// How AudioEngine::playSound starts a sound; each can be changed while it
/// plays.
struct SoundOptions {
    /// Plays for ever (loops), until stopped.
    static constexpr int kForever = -1;

    /// 0 (silent) to 1 (the file's own level); values outside are clamped.
    float volume = 1.0f;
    /// The playback rate: 2 plays twice as fast, half as long, an octave up;
    /// 0.5 the other way. Clamped to 1/64 .. 64.
    float pitch = 1.0f;
    /// -1 (left only) to 1 (right only); 0 leaves both channels at full
    /// level. Clamped.
    float pan = 0.0f;
    /// How many times the sound plays through, one after the other with no
    /// gap: 1 once, 3 three times, kForever until stopped. 0 or less (other
    /// than kForever) plays once.
    int loops = 1;
};

} // namespace plenko
