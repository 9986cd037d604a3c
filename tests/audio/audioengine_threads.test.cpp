#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
