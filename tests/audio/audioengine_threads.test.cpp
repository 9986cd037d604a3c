#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audiooutput.h"
#include "engine.h"
#include "plenko/audio/audioengine.h"

using namespace plenko;

namespace {

// The sound device is opened by a thread of its own while the game starts.
// These run under ThreadSanitizer too: the first operations come while that
// thread may still be at work.

TEST(AudioEngineOpening, AnEffectPlayedAtOnceAfterTheStartIsHeard)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(audiotest::writeHumpWav(dir.file("hump.wav"), 0.3, 8000));
    audiotest::useDiskOutput(dir.file("out.raw"));

    AudioEngine* engine = AudioEngine::getInstance();
    engine->pauseBackgroundMusic();
    std::string error;
    EXPECT_TRUE(engine->preloadEffect(dir.file("hump.wav"), &error)) << error;
    const std::size_t played = audiotest::outputMark(dir.file("out.raw"));
    engine->playEffect(dir.file("hump.wav"));
    const std::size_t end = audiotest::waitOutput(dir.file("out.raw"), played, 0.6);
    EXPECT_NEAR(audiotest::peakBetween(dir.file("out.raw"), played, end), 8000, 8000 * 0.02);
}

// The mixer's thread renders the voices of playSound while the game changes
// them: every change and every stop is made while it may be rendering.
TEST(AudioEngineOpening, SoundsChangedAndStoppedWhileTheMixerRendersThem)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(audiotest::writeHumpWav(dir.file("hump.wav"), 0.2, 8000));
    audiotest::useDiskOutput(dir.file("out.raw"));
    AudioEngine* engine = AudioEngine::getInstance();
    SoundOptions options;
    options.loops = SoundOptions::kForever;
    const std::size_t from = audiotest::outputMark(dir.file("out.raw"));
    std::vector<SoundHandle> sounds;
    for (int i = 0; i < 4; ++i)
        sounds.push_back(engine->playSound(dir.file("hump.wav"), options));
    for (int step = 0; step < 200; ++step) {
        const SoundHandle sound = sounds[static_cast<std::size_t>(step) % sounds.size()];
        engine->setSoundPitch(sound, 0.5f + (step % 7) * 0.25f);
        engine->setSoundPan(sound, (step % 5) * 0.5f - 1.0f);
        engine->setSoundVolume(sound, (step % 3) * 0.5f);
        if (step % 50 == 49) {
            engine->stopSound(sound);
            sounds[static_cast<std::size_t>(step) % sounds.size()] = engine->playSound(dir.file("hump.wav"), options);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::size_t end = audiotest::waitOutput(dir.file("out.raw"), from, 0.2);
    EXPECT_GT(audiotest::peakBetween(dir.file("out.raw"), from, end), 1000);
    engine->stopAllEffects();
    for (SoundHandle sound : sounds)
        EXPECT_FALSE(engine->isSoundPlaying(sound));
}

TEST(AudioEngineOpening, AProcessThatEndsWhileTheDeviceOpensEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AudioEngine::getInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
