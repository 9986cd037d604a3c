// A playSound voice rendered without a device: what each option does to the
// frames written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plenko/audio/internal/voice.h"

using plenko::SoundOptions;
using plenko::Voice;

namespace {

// Stereo frames whose left sample is 100 * (i + 1) and right one the
// negative, so every frame says where it came from.
std::vector<std::int16_t> ramp(std::size_t frames)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        // Starts at 100, so no frame is silent and soundingFrames can count them; 16 bits hold the
        // values of up to 327 frames.
        samples.push_back(static_cast<std::int16_t>(100 * (i + 1)));
        samples.push_back(static_cast<std::int16_t>(-100 * static_cast<int>(i + 1)));
    }
    return samples;
}

std::vector<std::int16_t> render(Voice& voice, std::size_t frames)
{
    // Filled with 7 so that a frame render() leaves unwritten shows up as sound instead of passing
    // for silence.
    std::vector<std::int16_t> out(2 * frames, 7);
    voice.render(out.data(), frames);
    return out;
}

// Frames before the voice fell silent for good.
std::size_t soundingFrames(const std::vector<std::int16_t>& out)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] != 0 || out[2 * i + 1] != 0)
            last = i + 1;
    // One past the last sounding frame, or 0 if all are silent; silent frames in between are
    // counted too.
    return last;
}

SoundOptions with(float pitch, int loops = 1)
{
    SoundOptions options;
    options.pitch = pitch;
    options.loops = loops;
    return options;
}

} // namespace

TEST(Voice, PitchOneGivesTheSourceUnchangedThenSilence)
{
    const std::vector<std::int16_t> source = ramp(8);
    Voice voice(source.data(), 8, SoundOptions());
    // Four frames more than the source holds: they must be written as zeros.
    const std::vector<std::int16_t> out = render(voice, 12);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 16), source);
    EXPECT_EQ(soundingFrames(out), 8u);
    EXPECT_TRUE(voice.hasEnded());
}

TEST(Voice, ThePitchScalesTheLengthAndLoopsRepeatIt)
{
    // Frames are 100 x loops / pitch: four passes at pitch 2 give 200. A loop count of 0 plays
    // once, like 1.
    const struct {
        float pitch;
        int loops;
        std::size_t frames;
    } cases[] = {
        {2.0f, 1, 50}, {0.5f, 1, 200}, {1.0f, 3, 300}, {2.0f, 4, 200}, {4.0f, 1, 25}, {1.0f, 0, 100},
    };
    const std::vector<std::int16_t> source = ramp(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loops " << c.loops);
        Voice voice(source.data(), 100, with(c.pitch, c.loops));
        const std::vector<std::int16_t> out = render(voice, 1000);
        EXPECT_EQ(soundingFrames(out), c.frames);
        EXPECT_TRUE(voice.hasEnded());
    }
}

TEST(Voice, AFractionalPitchInterpolatesBetweenNeighbours)
{
    const std::vector<std::int16_t> source = ramp(4);
    Voice voice(source.data(), 4, with(0.5f));
    const std::vector<std::int16_t> out = render(voice, 8);
    // Left samples at source positions 0, 0.5, 1 and so on to 3.5: the second is halfway from 100
    // to 200, the last halfway from 400 to 0.
    const std::vector<std::int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
    // The last half step fades into the silence after the end.
    EXPECT_EQ(left, (std::vector<std::int16_t>{100, 150, 200, 250, 300, 350, 400, 200}));
}

TEST(Voice, AChangeWhilePlayingActsFromTheNextFrame)
{
    const std::vector<std::int16_t> source = ramp(100);
    Voice voice(source.data(), 100, SoundOptions());
    render(voice, 10);
    voice.setPitch(2.0f);
    // Ten frames are used up, so the next is source frame 10, worth 1100. Steps of two then give
    // 1300 and 1500, and 1700 follows after the pause, which must not advance the position.
    std::vector<std::int16_t> out = render(voice, 3);
    EXPECT_EQ(out[0], 1100);
    EXPECT_EQ(out[2], 1300);
    voice.setPaused(true);
    EXPECT_EQ(soundingFrames(render(voice, 50)), 0u) << "paused: silence";
    voice.setPaused(false);
    out = render(voice, 1);
    EXPECT_EQ(out[0], 1700) << "resumed where it was held";
    voice.setLoops(SoundOptions::kForever);
    // At pitch 2 a pass takes 50 frames: 10000 frames are 200 passes, and the 100 rendered later
    // are enough to finish the current one.
    render(voice, 10000);
    EXPECT_FALSE(voice.hasEnded());
    voice.setLoops(1);
    render(voice, 100);
    EXPECT_TRUE(voice.hasEnded());
}

TEST(Voice, VolumeAndPanScaleEachChannel)
{
    // Volume and pan are clamped: 2.0 and 3.0 both act as 1.0. A NaN volume gives silence.
    const struct {
        float volume;
        float pan;
        int left;
        int right;
    } cases[] = {
        {1.0f, 0.0f, 1000, -1000}, {0.5f, 0.0f, 500, -500}, {1.0f, -1.0f, 1000, 0}, {1.0f, 1.0f, 0, -1000},
        {1.0f, 0.5f, 500, -1000},  {2.0f, 3.0f, 0, -1000},  {NAN, 0.0f, 0, 0},
    };
    std::vector<std::int16_t> loud = {1000, -1000, 1000, -1000};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        SoundOptions options;
        options.volume = c.volume;
        options.pan = c.pan;
        Voice voice(loud.data(), 2, options);
        // One frame is enough: the gains apply in full from the first one, without a fade.
        const std::vector<std::int16_t> out = render(voice, 1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
}
