/*
 * Mixes one stereo sound into a buffer of 16-bit samples, resampling it on the way. For each frame
 * render() reads both channels through sampleAt(), scales them, and lets advance() move the
 * position and count the passes. The setters bring every value into range first, so the loop can
 * use them unchecked.
 */
#include "plenko/audio/internal/voice.h"

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

constexpr float kLowestPitch = 1.0f / 64.0f;
constexpr float kHighestPitch = 64.0f;

// NaN becomes fallback rather than an undefined conversion later.
float clampOr(float value, float low, float high, float fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

std::int16_t toSample(float value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
}

} // namespace

Voice::Voice(const std::int16_t* frames, std::size_t frameCount, const SoundOptions& options)
    : _frames(frames), _count(frameCount), _ended(frameCount == 0)
{
    setVolume(options.volume);
    setPitch(options.pitch);
    setPan(options.pan);
    setLoops(options.loops);
}

void Voice::setVolume(float volume)
{
    _volume = clampOr(volume, 0.0f, 1.0f, 0.0f);
}

void Voice::setPitch(float pitch)
{
    _pitch = clampOr(pitch, kLowestPitch, kHighestPitch, 1.0f);
}

void Voice::setPan(float pan)
{
    _pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
}

void Voice::setLoops(int loops)
{
    // kForever is -1, so it is tested before max() would turn it into 1; a count of 0 or -5 does
    // become 1.
    _plays = loops == SoundOptions::kForever ? SoundOptions::kForever : std::max(loops, 1);
}

float Voice::sampleAt(int channel) const
{
    // Position 2.25 mixes frames 2 and 3 with weight 0.25: samples 100 and 200 give 125.
    const std::size_t at = static_cast<std::size_t>(_position);
    const float weight = static_cast<float>(_position - static_cast<double>(at));
    const float here = _frames[2 * at + static_cast<std::size_t>(channel)];
    if (weight == 0.0f)
        return here;
    // Past the last frame comes the first again while passes remain, else
    // silence: the sound fades into its end as a recording of it would.
    const bool wraps = _plays == SoundOptions::kForever || _plays > 1;
    const float next = at + 1 < _count ? _frames[2 * (at + 1) + static_cast<std::size_t>(channel)]
                                       : (wraps ? _frames[static_cast<std::size_t>(channel)] : 0.0f);
    return here + (next - here) * weight;
}

void Voice::advance()
{
    _position += _pitch;
    const double length = static_cast<double>(_count);
    // One step can cross a short sound several times: 10 frames at pitch 64 go from 0 to 64, use
    // up six passes and continue at 4. Keeping the remainder holds the rate steady across the
    // join.
    while (_position >= length) {
        if (_plays != SoundOptions::kForever && _plays <= 1) {
            _ended = true;
            return;
        }
        _position -= length;
        if (_plays != SoundOptions::kForever)
            --_plays;
    }
}

void Voice::render(std::int16_t* out, std::size_t frames)
{
    const float left = _volume * (_pan > 0.0f ? 1.0f - _pan : 1.0f);
    const float right = _volume * (_pan < 0.0f ? 1.0f + _pan : 1.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        // Tested for every frame because advance() may end the sound midway through the buffer,
        // and sampleAt() must not read beyond the last frame. While paused the position stays put,
        // so the sound resumes where it stopped.
        if (_paused || _ended) {
            out[2 * i] = 0;
            out[2 * i + 1] = 0;
            continue;
        }
        out[2 * i] = toSample(sampleAt(0) * left);
        out[2 * i + 1] = toSample(sampleAt(1) * right);
        advance();
    }
}

} // namespace plenko
