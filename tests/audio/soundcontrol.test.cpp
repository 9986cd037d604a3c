// Sounds a game controls while they play (playSound), heard through SDL's
// disk driver: what each control does to the mixed output, measured in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audiooutput.h"
#include "engine.h"
#include "plenko/audio/audioengine.h"

using namespace plenko;

namespace {

using audiotest::kBytesPerFrame;
using audiotest::kLatencyBytes;
using audiotest::kRate;
using audiotest::outputMark;
using audiotest::waitOutput;

// The peak of the test tones, and of the output while one plays alone at full volume and centre
// pan. Three at once reach at most 24000, which still fits 16 bits.
constexpr int kAmplitude = 8000;
constexpr double kTone = 441.0;

// What the output holds of one sound: where it sounds and how.
struct Heard {
    std::size_t frames = 0; // from its first to its last sounding frame
    double frequency = 0.0; // of the left channel, by its zero crossings
    int leftPeak = 0;
    int rightPeak = 0;
};

// Takes interleaved left and right samples and trims the silence around the sound, so a caller may
// pass a window wider than the sound itself.
Heard hear(const std::vector<std::int16_t>& samples)
{
    Heard heard;
    const std::size_t frames = samples.size() / 2;
    std::size_t first = frames;
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // Both channels must be zero: a sound panned to one side still counts as sounding.
        if (samples[2 * i] == 0 && samples[2 * i + 1] == 0)
            continue;
        first = std::min(first, i);
        last = i;
        heard.leftPeak = std::max(heard.leftPeak, std::abs(static_cast<int>(samples[2 * i])));
        heard.rightPeak = std::max(heard.rightPeak, std::abs(static_cast<int>(samples[2 * i + 1])));
    }
    // Also the way out for an empty input; going on would compute 0 - frames + 1 in unsigned
    // numbers.
    if (first == frames)
        return heard;
    heard.frames = last - first + 1;
    int crossings = 0;
    // A tone changes sign twice a period: 0.4 s of 441 Hz gives about 352 changes, and 352 / 2 /
    // 0.4 is 440 Hz, within the one percent allowed below.
    for (std::size_t i = first + 1; i <= last; ++i)
        crossings += (samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0);
    heard.frequency = crossings / 2.0 / (static_cast<double>(heard.frames) / kRate);
    return heard;
}

// One engine per process, as in the other audio tests.
class SoundControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never deleted, so the folder outlasts each test while the one engine keeps writing its
        // output there.
        static testsupport::TempDir* dir = new testsupport::TempDir;
        // Runs on the first SetUp alone. The disk driver has to be chosen before getInstance makes
        // the engine, which opens the device.
        static AudioEngine* instance = [] {
            audiotest::useDiskOutput(dir->file("out.raw"));
            AudioEngine* made = AudioEngine::getInstance();
            made->stopBackgroundMusic(); // waits for the device
            return made;
        }();
        engine = instance;
        output = dir->file("out.raw");
        folder = dir->path();
    }
    // The engine is shared, so a sound left playing would be mixed into the next test's
    // measurements. Music is not stopped by this.
    void TearDown() override { engine->stopAllEffects(); }

    std::string tone(const std::string& name, double seconds)
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(audiotest::writeToneWav(path, seconds, kTone, kAmplitude));
        return path;
    }

    std::size_t mark() const { return outputMark(output); }
    std::size_t wait(std::size_t from, double seconds) const { return waitOutput(output, from, seconds); }
    Heard heardBetween(std::size_t from, std::size_t to) const
    {
        return hear(audiotest::samplesBetween(output, from, to));
    }

    AudioEngine* engine = nullptr;
    std::string output;
    std::string folder;
};

TEST_F(SoundControlTest, APitchOfTwoHalvesTheLengthAndDoublesTheFrequency)
{
    const std::string path = tone("tone.wav", 0.4);
    // Length is divided by the pitch and frequency multiplied by it: at 2.0, 0.4 s of 441 Hz
    // becomes 0.2 s of 882 Hz.
    const struct {
        float pitch;
        double seconds;
        double frequency;
    } cases[] = {{1.0f, 0.4, kTone}, {2.0f, 0.2, 2 * kTone}, {0.5f, 0.8, kTone / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        SoundOptions options;
        options.pitch = c.pitch;
        const std::size_t from = mark();
        const SoundHandle sound = engine->playSound(path, options);
        ASSERT_NE(sound, 0u);
        // The extra 0.4 s leaves room for the output's delay and lets the sound finish, which the
        // last check needs.
        const Heard heard = heardBetween(from, wait(from, c.seconds + 0.4));
        EXPECT_NEAR(static_cast<double>(heard.frames), c.seconds * kRate, 2.0);
        EXPECT_NEAR(heard.frequency, c.frequency, c.frequency * 0.01);
        EXPECT_NEAR(heard.leftPeak, kAmplitude, kAmplitude * 0.01);
        EXPECT_FALSE(engine->isSoundPlaying(sound)) << "it ended";
    }
}

TEST_F(SoundControlTest, APitchChangeInTheMiddleIsHeardFromThatPointOn)
{
    const std::size_t from = mark();
    const SoundHandle sound = engine->playSound(tone("long.wav", 3.0), SoundOptions());
    const std::size_t before = wait(from, 0.5);
    engine->setSoundPitch(sound, 2.0f);
    const std::size_t changed = mark();
    const std::size_t after = wait(changed, 0.5);
    EXPECT_NEAR(heardBetween(from + kLatencyBytes, before).frequency, kTone, kTone * 0.02);
    // Output just after the mark may still carry the old pitch, and a mix of the two would blur
    // the crossing count; hence the skipped latency.
    EXPECT_NEAR(heardBetween(changed + kLatencyBytes, after).frequency, 2 * kTone, 2 * kTone * 0.02);
    EXPECT_TRUE(engine->isSoundPlaying(sound));
}

TEST_F(SoundControlTest, PanMovesTheSoundBetweenTheChannels)
{
    const std::string path = tone("pan.wav", 0.2);
    // Pan only lowers the channel it moves away from: 0.5 halves the left to 4000 and leaves the
    // right at 8000.
    const struct {
        float pan;
        int left;
        int right;
    } cases[] = {{-1.0f, kAmplitude, 0}, {1.0f, 0, kAmplitude}, {0.5f, kAmplitude / 2, kAmplitude}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        SoundOptions options;
        options.pan = c.pan;
        const std::size_t from = mark();
        engine->playSound(path, options);
        const Heard heard = heardBetween(from, wait(from, 0.5));
        EXPECT_NEAR(heard.leftPeak, c.left, kAmplitude * 0.01);
        EXPECT_NEAR(heard.rightPeak, c.right, kAmplitude * 0.01);
    }
}

TEST_F(SoundControlTest, ALoopCountPlaysThatManyTimesAndForEverUntilStopped)
{
    const std::string path = tone("loop.wav", 0.1);
    SoundOptions options;
    options.loops = 3;
    std::size_t from = mark();
    const SoundHandle three = engine->playSound(path, options);
    Heard heard = heardBetween(from, wait(from, 0.7));
    // Three passes in all, not three repeats: 3 x 0.1 s. The two-frame tolerance leaves no room
    // for an audible gap between passes.
    EXPECT_NEAR(static_cast<double>(heard.frames), 0.3 * kRate, 2.0);
    EXPECT_FALSE(engine->isSoundPlaying(three));

    options.loops = SoundOptions::kForever;
    const SoundHandle forever = engine->playSound(path, options);
    wait(mark(), 0.6);
    EXPECT_TRUE(engine->isSoundPlaying(forever));
    engine->stopSound(forever);
    EXPECT_FALSE(engine->isSoundPlaying(forever));
}

// Stopped, the sound's output ends there; its handle (and one of a sound
// that ended by itself, and 0) can be used on without effect.
TEST_F(SoundControlTest, AStoppedSoundEndsAtTheStopAndItsHandleIsHarmless)
{
    const std::size_t from = mark();
    const SoundHandle sound = engine->playSound(tone("stop.wav", 2.0), SoundOptions());
    wait(from, 0.3);
    engine->stopSound(sound);
    const std::size_t stopped = mark();
    const std::size_t later = wait(stopped, 0.4);
    EXPECT_EQ(heardBetween(stopped + kLatencyBytes, later).frames, 0u);
    // The handle just stopped, 0, which a successful playSound does not return, and an arbitrary
    // number.
    for (SoundHandle gone : {sound, SoundHandle(0), SoundHandle(123456)}) {
        engine->setSoundPitch(gone, 2.0f);
        engine->setSoundVolume(gone, 0.5f);
        engine->setSoundPan(gone, 1.0f);
        engine->setSoundLoops(gone, 4);
        engine->pauseSound(gone);
        engine->resumeSound(gone);
        engine->stopSound(gone);
        EXPECT_FALSE(engine->isSoundPlaying(gone));
    }
    const std::size_t quiet = mark();
    EXPECT_EQ(heardBetween(quiet, wait(quiet, 0.2)).frames, 0u);
}

TEST_F(SoundControlTest, PausedIsSilentAndResumedGoesOnWhereItWas)
{
    const SoundHandle sound = engine->playSound(tone("pause.wav", 0.6), SoundOptions());
    wait(mark(), 0.2);
    engine->pauseSound(sound);
    const std::size_t paused = mark();
    const std::size_t held = wait(paused, 0.5);
    EXPECT_EQ(heardBetween(paused + kLatencyBytes, held).frames, 0u);
    // A paused sound still counts as playing, and its handle stays usable for the resume.
    EXPECT_TRUE(engine->isSoundPlaying(sound));
    engine->resumeSound(sound);
    const std::size_t resumed = mark();
    const Heard rest = heardBetween(resumed, wait(resumed, 0.8));
    // What was left of the 0.6 s: more than nothing, less than all of it.
    EXPECT_GT(rest.frames, 0.1 * kRate);
    // About 0.4 s should remain after the 0.2 s played. Starting over would give 0.6 s and fail
    // here; the wide bounds allow for timing.
    EXPECT_LT(rest.frames, 0.5 * kRate);
}

TEST_F(SoundControlTest, StopAllEffectsStopsSoundsAndEffectsButNotTheMusic)
{
    // The music loops so that it sounds through the whole test; the other two last 2 s so that
    // they do not end by themselves before the stop.
    engine->playBackgroundMusic(tone("music.wav", 0.5), true);
    const SoundHandle sound = engine->playSound(tone("sound.wav", 2.0), SoundOptions());
    engine->playEffect(tone("effect.wav", 2.0));
    wait(mark(), 0.2);
    engine->stopAllEffects();
    EXPECT_FALSE(engine->isSoundPlaying(sound));
    const std::size_t stopped = mark();
    const Heard heard = heardBetween(stopped + kLatencyBytes, wait(stopped, 0.6));
    // No handle is kept for the effect, so the peak is what shows that it stopped: a tone left
    // over could push it above 8000, and stopped music would leave it at 0.
    EXPECT_NEAR(heard.leftPeak, kAmplitude, kAmplitude * 0.02) << "the music alone";
    // TearDown stops effects only, so the music has to be ended here.
    engine->stopBackgroundMusic();
}

} // namespace
