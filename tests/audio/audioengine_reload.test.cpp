#include <gtest/gtest.h>

#include <string>

#include "audiooutput.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/audio/audioengine.h"
#include "plenko/base/director.h"

using namespace plenko;

namespace {

using audiotest::peakBetween;

constexpr int kQuiet = 6000;
constexpr int kLoud = 20000;

// A running engine whose sound goes to SDL's disk driver, with live reload
// on: an effect whose file is rewritten plays the new sound, and a copy of
// the old one still playing is stopped before it is freed.
TEST(AudioEngineReload, ARewrittenEffectPlaysTheNewSound)
{
    testsupport::TempDir dir;
    const std::string output = dir.file("out.raw");
    audiotest::useDiskOutput(output);
    testsupport::startEngine();
    Director::getInstance()->setWatchResources(true);
    AudioEngine* engine = AudioEngine::getInstance();
    const std::string effect = dir.file("hump.wav");
    ASSERT_TRUE(audiotest::writeHumpWav(effect, 0.3, kQuiet));

    std::size_t from = audiotest::outputMark(output);
    engine->playEffect(effect);
    EXPECT_NEAR(peakBetween(output, from, audiotest::waitOutput(output, from, 0.6)), kQuiet, kQuiet * 0.02);

    // Rewritten while a long copy of the old sound still plays: that copy
    // stops (it would add to the new sound's peak otherwise).
    ASSERT_TRUE(audiotest::writeHumpWav(effect, 3.0, kQuiet));
    testsupport::runFrame();
    engine->playEffect(effect);
    audiotest::waitOutput(output, audiotest::outputMark(output), 1.0);
    testsupport::LogCapture log;
    ASSERT_TRUE(audiotest::writeHumpWav(effect, 0.3, kLoud));
    testsupport::runFrame();
    EXPECT_NE(log.err().find("[ResourceWatch]: reloaded"), std::string::npos) << log.err();
    from = audiotest::outputMark(output);
    engine->playEffect(effect);
    const std::size_t end = audiotest::waitOutput(output, from, 0.6);
    EXPECT_NEAR(peakBetween(output, from + audiotest::kLatencyBytes, end), kLoud, kLoud * 0.02);

    // A file that no longer decodes keeps the loud sound, with one line.
    ASSERT_TRUE(testsupport::writeFile(effect, "RIFF"));
    testsupport::runFrame();
    EXPECT_NE(log.err().find("the old sound stays"), std::string::npos) << log.err();
    from = audiotest::outputMark(output);
    engine->playEffect(effect);
    EXPECT_NEAR(peakBetween(output, from, audiotest::waitOutput(output, from, 0.6)), kLoud, kLoud * 0.02);
    testsupport::endEngine();
}

} // namespace
