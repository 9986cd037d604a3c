#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "liveobjects.h"
#include "misuse.h"
#include "plenko/action/animationcache.h"
#include "plenko/action/moveby.h"
#include "plenko/audio/audioengine.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/base/scheduler.h"
#include "plenko/network/httpclient.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/texturecache.h"
#include "plenko/storage/playersave.h"
#include "sprite_pictures.h"

using namespace plenko;

namespace {

class EngineLifetimeTest : public testsupport::EngineTest {
protected:
    // Ends the test's engine and starts a fresh one, as between two tests
    // (or two games in one process).
    void restart()
    {
        EngineTest::TearDown();
        EngineTest::SetUp();
    }
};

// A node the scheduler calls every frame, counting the calls.
class Ticking : public Node {
public:
    void update() override { ++updates; }
    int updates = 0;
};

} // namespace

// Every service is used in each round; each end leaves nothing alive, and
// each new engine draws, saves and schedules like the first.
TEST_F(EngineLifetimeTest, AnEngineEndsAndStartsAgainInOneProcess)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("red.png"), testsupport::solidPicture(40, 40, {255, 0, 0, 255})));
    testsupport::endEngine();
    const int aliveBefore = testsupport::liveObjects();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EngineTest::SetUp();
        Director* director = Director::getInstance();
        director->setShowDisplayStatus(false);
        Sprite* sprite = Sprite::create("red.png");
        sprite->setPosition(100.0f, 100.0f);
        sprite->runAction(MoveBy::create(Vec2(10.0f, 0.0f), 1.0f));
        scene->addChild(sprite);
        Text* label = Text::create("round " + std::to_string(round), testsupport::env("PLENKO_FONT_FILE"));
        label->setPosition(200.0f, 500.0f);
        scene->addChild(label);
        Ticking* ticking = new Ticking;
        scene->addChild(ticking);
        ticking->release();
        ticking->addScheduleUpdate();
        int fired = 0;
        director->getScheduler()->addSchedule([&fired] { ++fired; }, 0.0f, 100, 1);
        AnimationCache::getInstance();
        AudioEngine::getInstance()->playEffect("no-such-sound.wav"); // silent, but the device opens and closes
        PlayerSave::getInstance()->setInt("round", round);
        HttpClient::getInstance();

        const testsupport::Frame frame = drawFrame();
        EXPECT_TRUE(testsupport::colourNear(frame, 100, 100, 255, 0, 0, 0));
        EXPECT_TRUE(testsupport::colourNear(frame, 200, 200, 0, 0, 0, 0));
        EXPECT_EQ(ticking->updates, 1);
        EXPECT_EQ(fired, 1);

        testsupport::endEngine();
        EXPECT_EQ(testsupport::liveObjects(), aliveBefore) << "the end left objects alive";
        EXPECT_EQ(GlyphCache::getImageCount(), 0u) << "the end left glyph textures";
        EXPECT_NE(testsupport::readFile(dir.file("PlenkoPlayerSave.xml")).find(std::to_string(round)),
                  std::string::npos)
            << "the save was not on disk when the engine ended";
    }
    EngineTest::SetUp(); // for the fixture's own end
}

// A node the game still holds when the engine ends outlives the scheduler
// and dispatcher it was made with; its end must not reach them.
TEST_F(EngineLifetimeTest, ANodeKeptPastTheEndGoesQuietly)
{
    Ticking* kept = new Ticking;
    scene->addChild(kept);
    kept->addScheduleUpdate();
    restart();
    testsupport::runFrame(); // the new engine never calls it
    EXPECT_EQ(kept->updates, 0);
    kept->release();
}

// After the end, only a new Application brings services back: any other
// way of reaching one names the mistake in one line.
TEST(EngineLifetimeDeathTest, ServicesAskedForAfterTheEndNameTheMistake)
{
    struct Case {
        const char* service;
        void (*ask)();
    };
    const Case cases[] = {
        {"Director", [] { Director::getInstance(); }},
        {"AutoReleasePool", [] { AutoReleasePool::getInstance(); }},
        {"AudioEngine", [] { AudioEngine::getInstance(); }},
        {"TextureCache", [] { TextureCache::getInstance(); }},
        {"AnimationCache", [] { AnimationCache::getInstance(); }},
        {"PlayerSave", [] { PlayerSave::getInstance(); }},
        {"HttpClient", [] { HttpClient::getInstance(); }},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_MISUSE(
            {
                testsupport::startEngine();
                testsupport::endEngine();
                c.ask();
            },
            std::string(c.service) +
                "::getInstance() called after the engine ended (the director was released): construct a new "
                "Application to start the engine again");
    }
}
