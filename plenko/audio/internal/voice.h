#pragma once

#include <cstddef>
#include <cstdint>

#include "plenko/audio/soundoptions.h"

namespace plenko {

/// One sound started with playSound, as the mixer's thread renders it into
/// the channel it plays on. The source's stereo frames are read at a
/// position that moves by the pitch for every frame written, between two
/// neighbouring frames by linear interpolation, so a pitch change is heard
/// from the next frame and a pitch of exactly 1 gives the source's samples
/// unchanged. The volume and the pan scale each channel: the pan takes level
/// from the far side only, so a centred sound plays at its own level.
///
/// Not synchronised: its owner holds one lock around render() and the
/// setters. No SDL: the audio engine hands it the decoded samples and the
/// channel's buffer.
class Voice {
public:
    /// Plays frameCount stereo frames (left, right) of 16-bit samples from
    /// frames, which must outlive the voice.
    Voice(const std::int16_t* frames, std::size_t frameCount, const SoundOptions& options);

    /// Writes the next frames stereo frames to out: silence while paused or
    /// once ended.
    void render(std::int16_t* out, std::size_t frames);

    void setVolume(float volume);
    void setPitch(float pitch);
    void setPan(float pan);
    /// Plays left in all, counting the pass under way (SoundOptions::loops).
    void setLoops(int loops);
    void setPaused(bool paused) { _paused = paused; }

    /// True once the last pass has played out.
    bool hasEnded() const { return _ended; }
    /// The samples it plays.
    const std::int16_t* source() const { return _frames; }

private:
    // The interpolated sample of channel (0 left, 1 right) at the position.
    float sampleAt(int channel) const;
    // Moves the position on by the pitch, into the next pass or to the end.
    void advance();

    const std::int16_t* _frames;
    std::size_t _count;
    double _position = 0.0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    // Passes left, the one under way included; SoundOptions::kForever.
    int _plays = 1;
    bool _paused = false;
    bool _ended = false;
};

} // namespace plenko
