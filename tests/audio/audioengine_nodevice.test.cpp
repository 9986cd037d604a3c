#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "audiooutput.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/audio/audioengine.h"

using namespace plenko;

namespace {

// Without a sound device every operation is silent and harmless, and the
// missing device is reported once.
TEST(AudioEngineNoDevice, EveryOperationIsHarmlessAndTheDeviceIsReportedOnce)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(audiotest::writeHumpWav(dir.file("hump.wav"), 0.1, 8000));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    testsupport::LogCapture capture;
    AudioEngine* engine = AudioEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), engine);
    for (int i = 0; i < 2; ++i) {
        engine->playEffect(dir.file("hump.wav"));
        engine->playEffect(dir.file("missing.wav"));
        engine->playBackgroundMusic(dir.file("hump.wav"), true);
        engine->setBackgroundMusicVolume(0.5f);
        engine->pauseBackgroundMusic();
        engine->resumeBackgroundMusic();
        engine->stopBackgroundMusic();
    }
    // Nothing can be decoded: a preload only finds out that the file is there.
    std::string error;
    EXPECT_TRUE(engine->preloadEffect(dir.file("hump.wav"), &error));
    EXPECT_FALSE(engine->preloadEffect(dir.file("missing.wav"), &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    std::string log = capture.err();
    EXPECT_NE(log.find("no sound device"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

} // namespace
