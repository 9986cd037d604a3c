// Particle emitters by counts, by pixels with a fixed seed, by their one
// draw call, and by a recording replayed to the same hashes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/director.h"
#include "plenko/base/random.h"
#include "plenko/node/particleemitter.h"
#include "plenko/node/scene.h"
#include "sprite_pictures.h"

using namespace plenko;

namespace {

class ParticleTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        ASSERT_TRUE(testsupport::writePng(dir.file("spark.png"),
                                          testsupport::solidPicture(4, 4, testsupport::Rgba{255, 0, 0, 255})));
        setRandomSeed(7);
    }

    ParticleEmitter* emitter(float x, float y)
    {
        ParticleEmitter* made = ParticleEmitter::create(dir.file("spark.png"));
        made->setPosition(x, y);
        scene->addChild(made);
        return made;
    }

    testsupport::TempDir dir;
};

// Pixels with red in them (over the black clear colour) in the box.
int redPixels(const testsupport::Frame& frame, int left, int bottom, int right, int top)
{
    int red = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            red += frame.channel(x, y, 0) > 40 && frame.channel(x, y, 1) < 40;
    return red;
}

} // namespace

TEST_F(ParticleTest, ARateBurstsLifetimeDurationAndTheCapDecideTheCount)
{
    ParticleEmitter* steady = emitter(100, 100);
    steady->setRate(60.0f);
    steady->setLifetime(10.0f, 10.0f);
    testsupport::runFrames(60);
    EXPECT_EQ(steady->getParticleCount(), 60);
    steady->burst(25);
    testsupport::runFrame();
    EXPECT_EQ(steady->getParticleCount(), 86);

    // Half a second of life at 60 a second: 30 alive at any time.
    ParticleEmitter* brief = emitter(200, 100);
    brief->setRate(60.0f);
    brief->setLifetime(0.5f, 0.5f);
    testsupport::runFrames(120);
    EXPECT_NEAR(brief->getParticleCount(), 30, 1);

    ParticleEmitter* timed = emitter(300, 100);
    timed->setRate(60.0f);
    timed->setLifetime(0.25f, 0.25f);
    timed->setDuration(0.5f);
    testsupport::runFrames(29);
    EXPECT_TRUE(timed->isEmitting());
    testsupport::runFrames(2);
    EXPECT_FALSE(timed->isEmitting());
    testsupport::runFrames(20);
    EXPECT_EQ(timed->getParticleCount(), 0) << "the last ones lived their quarter second";

    ParticleEmitter* capped = emitter(300, 300);
    capped->setMaxParticles(10);
    capped->burst(50);
    testsupport::runFrame();
    EXPECT_EQ(capped->getParticleCount(), 10);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles)
{
    ParticleEmitter* spray = emitter(180, 320);
    auto run = [&](std::uint64_t seed) {
        setRandomSeed(seed);
        spray->burst(40);
        spray->setSpeed(10.0f, 90.0f);
        spray->setSpin(-90.0f, 90.0f);
        spray->setArea(ParticleEmitter::Area::Circle, Vec2(20, 0));
        spray->setLifetime(0.5f, 2.0f);
        testsupport::runFrames(30);
        return spray->getStateHash();
    };
    const std::uint64_t first = run(11);
    testsupport::runFrames(200); // every particle gone
    ASSERT_EQ(spray->getParticleCount(), 0);
    EXPECT_EQ(run(11), first);
    testsupport::runFrames(200);
    EXPECT_NE(run(12), first);
}

// Sparks flying right at 60 pixels a second from (100, 200), born one a
// frame: after a second a red trail from the emitter to 60 pixels right,
// drawn in one call; gravity bends it; world space leaves it behind.
TEST_F(ParticleTest, ParticlesDrawWhereTheyFlyInOneCall)
{
    ParticleEmitter* trail = emitter(100, 200);
    trail->setRate(60.0f);
    trail->setLifetime(5.0f, 5.0f);
    trail->setSpeed(60.0f, 60.0f);
    trail->setDirection(0.0f, 0.0f);
    testsupport::runFrames(60);
    testsupport::Frame frame = drawFrame();
    EXPECT_EQ(Director::getInstance()->getFrameCounters().drawCalls, 1);
    EXPECT_GT(redPixels(frame, 100, 198, 160, 202), 200) << "the trail";
    EXPECT_EQ(redPixels(frame, 60, 190, 96, 210), 0) << "nothing behind the emitter";
    EXPECT_EQ(redPixels(frame, 100, 220, 160, 260), 0) << "nothing above it";

    // Local space: the trail moves with the emitter.
    trail->setRate(0.0f);
    trail->setPosition(100, 400);
    frame = drawFrame();
    EXPECT_GT(redPixels(frame, 100, 398, 170, 402), 200);
    EXPECT_EQ(redPixels(frame, 100, 198, 170, 202), 0);

    // World space: born where the emitter was, left there when it moves.
    ParticleEmitter* left = emitter(300, 100);
    left->setWorldSpace(true);
    left->setSpeed(0.0f, 0.0f);
    left->burst(5);
    testsupport::runFrame();
    left->setPosition(300, 500);
    frame = drawFrame();
    EXPECT_GT(redPixels(frame, 296, 96, 304, 104), 10);
    EXPECT_EQ(redPixels(frame, 296, 496, 304, 504), 0);
}

TEST_F(ParticleTest, ColourOpacityAndScaleFollowTheParticlesLife)
{
    ParticleEmitter* fading = emitter(180, 320);
    fading->setSpeed(0.0f, 0.0f);
    fading->setLifetime(1.0f, 1.0f);
    fading->setColours(Color4B(255, 0, 0, 255), Color4B(255, 0, 0, 0));
    fading->setScales(1.0f, 5.0f);
    fading->burst(1);
    testsupport::runFrame();
    const int young = redPixels(drawFrame(), 160, 300, 200, 340);
    testsupport::runFrames(29);
    const testsupport::Frame half = drawFrame();
    // Half way: three times the size (12 x 12 pixels), at half opacity.
    EXPECT_GT(redPixels(half, 160, 300, 200, 340), 4 * young);
    EXPECT_NEAR(half.channel(180, 320, 0), 128, 20);
}

// A recording of a scene with an emitter replays to the same hashes: the
// particles come from the recording's seed.
TEST(ParticleReplay, ARecordingWithAnEmitterReplaysToTheSameHashes)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("spark.png"),
                                      testsupport::solidPicture(4, 4, testsupport::Rgba{255, 255, 0, 255})));
    unsetenv("PLENKO_RECORD");
    unsetenv("PLENKO_REPLAY");
    setenv("PLENKO_REPLAY_FAST", "1", 1);
    auto makeScene = [&] {
        auto* scene = new Scene;
        ParticleEmitter* sparks = ParticleEmitter::create(dir.file("spark.png"));
        sparks->setPosition(180, 320);
        sparks->setRate(40.0f);
        sparks->setSpeed(20.0f, 120.0f);
        sparks->setGravity(Vec2(0, -100));
        sparks->setLifetime(0.3f, 1.2f);
        scene->addChild(sparks);
        return scene;
    };
    testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startRecording(dir.file("sparks.rec")));
    Director::getInstance()->runWithScene(makeScene());
    testsupport::runFrames(90);
    testsupport::endEngine();

    Application_Win32* application = testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startReplay(dir.file("sparks.rec")));
    Director::getInstance()->runWithScene(makeScene());
    EXPECT_EQ(application->run(), 0);
    testsupport::endEngine();
}
