// The inspector and the counters it shows: the engine's own counts for a
// scene whose cost is known, the overlay's pixels for frame times a test
// clock sets, and the scene dump.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "access/director_access.h"
#include "audiooutput.h"
#include "engine.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "plenko/action/moveby.h"
#include "plenko/audio/audioengine.h"
#include "plenko/base/director.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/log.h"
#include "plenko/devtools/internal/inspector.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/texturecache.h"
#include "sprite_pictures.h"
#include "swappedframe.h"

using namespace plenko;
using testsupport::Rgba;

namespace {

using DirectorAccess = PlenkoTestAccess<Director>;

// A counter in microseconds that only the test moves.
struct TestClock {
    static std::int64_t now;
    static std::int64_t counter() { return now; }
    static std::int64_t frequency() { return 1000000; }
    static void sleepZero() {}
};
std::int64_t TestClock::now = 1000000;

// Two pictures, three sprites drawn (two share a picture), a hidden node
// whose child is neither visited nor drawn, and one running action.
struct KnownScene {
    static constexpr int kWidthA = 32, kHeightA = 32, kWidthB = 16, kHeightB = 8;

    explicit KnownScene(const testsupport::TempDir& dir)
    {
        EXPECT_TRUE(
            testsupport::writePng(dir.file("a.png"), testsupport::solidPicture(kWidthA, kHeightA, {200, 0, 0, 255})));
        EXPECT_TRUE(
            testsupport::writePng(dir.file("b.png"), testsupport::solidPicture(kWidthB, kHeightB, {0, 0, 200, 255})));
        scene = new Scene;
        Director::getInstance()->runWithScene(scene);
        Sprite* first = Sprite::create(dir.file("a.png"));
        first->setPosition(60, 100);
        first->runAction(MoveBy::create(Vec2(10, 0), 100.0f));
        scene->addChild(first);
        Sprite* second = Sprite::create(dir.file("a.png"));
        second->setPosition(120, 100);
        scene->addChild(second);
        Sprite* third = Sprite::create(dir.file("b.png"));
        third->setPosition(180, 100);
        scene->addChild(third);
        Node* hidden = Node::create();
        hidden->setVisible(false);
        hidden->addChild(Sprite::create(dir.file("b.png")));
        scene->addChild(hidden);
    }

    static constexpr int kNodesVisited = 5; // the scene, three sprites, the hidden node
    // Each picture in a texture of its own, inside a ring of one texel.
    static constexpr std::int64_t kTextureBytes = 4 * ((kWidthA + 2) * (kHeightA + 2) + (kWidthB + 2) * (kHeightB + 2));

    Scene* scene = nullptr;
};

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::startEngine();
        Director::getInstance()->setShowDisplayStatus(false);
    }
    void TearDown() override
    {
        testsupport::endEngine();
        Clock::restoreDefault();
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(InspectorTest, CountersAreWhatTheEngineDidForAKnownScene)
{
    KnownScene known(dir);
    Director* director = Director::getInstance();
    // The moving sprite leaves whole pixels after the first frame: with fill
    // saving its opaque twin, still on whole pixels, would be drawn without
    // blending in a call of its own.
    DirectorAccess::setFillSaving(director, false);
    // Drawn in batches, the two sprites of one picture share a call; one at
    // a time, every quad is a call of its own.
    const struct {
        bool batching;
        int drawCalls;
    } ways[] = {{true, 2}, {false, 3}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.batching ? "batched" : "one at a time");
        DirectorAccess::setQuadBatching(director, way.batching);
        testsupport::runFrame();
        const FrameCounters counters = director->getFrameCounters();
        EXPECT_EQ(counters.drawCalls, way.drawCalls);
        EXPECT_EQ(counters.quads, 3);
        EXPECT_EQ(counters.nodesVisited, KnownScene::kNodesVisited);
        EXPECT_EQ(counters.actionsRunning, 1);
        EXPECT_EQ(counters.textures, 2);
        EXPECT_EQ(counters.textureBytes, KnownScene::kTextureBytes);
        EXPECT_EQ(counters.soundsPlaying, 0);
        EXPECT_EQ(counters.httpPending, 0);
    }
    DirectorAccess::setQuadBatching(director, true);

    // The overlay writes those numbers, and drawing it adds nothing to them.
    director->setInspectorVisible(true);
    testsupport::runFrame();
    testsupport::runFrame();
    const Inspector* inspector = DirectorAccess::inspector(director);
    ASSERT_NE(inspector, nullptr);
    const std::vector<std::string> expected = {"draws 2  quads 3", "nodes 5  actions 1", "textures 2  6 KB",
                                               "sounds 0  http 0"};
    EXPECT_EQ(inspector->lines(), expected);
    EXPECT_EQ(director->getFrameCounters().drawCalls, 2);

    // A picture dropped takes its texture out of the count.
    known.scene->removeAllChildren(true);
    testsupport::drainPool();
    TextureCache::getInstance()->removeAllTextures();
    testsupport::runFrame();
    EXPECT_EQ(director->getFrameCounters().textures, 0);
    EXPECT_EQ(director->getFrameCounters().nodesVisited, 1);
    EXPECT_EQ(director->getFrameCounters().drawCalls, 0);
    DirectorAccess::setFillSaving(director, true);
}

TEST_F(InspectorTest, SoundsPlayingAndRequestsWaitingAreCounted)
{
    audiotest::useDiskOutput(dir.file("out.raw"));
    ASSERT_TRUE(audiotest::writeHumpWav(dir.file("long.wav"), 3.0, 8000));
    std::promise<void> answerNow;
    std::shared_future<void> answer = answerNow.get_future().share();
    testsupport::LocalHttpServer server([answer](const testsupport::HttpExchange&) {
        answer.wait();
        return testsupport::HttpReply(200, "done");
    });
    Director* director = Director::getInstance();
    director->runWithScene(new Scene);

    AudioEngine::getInstance()->playEffect(dir.file("long.wav"));
    AudioEngine::getInstance()->playEffect(dir.file("long.wav"));
    bool answered = false;
    HttpRequest* request = HttpRequest::create(server.url("/slow"), GET);
    request->setCallback([&answered](HttpRequest*, HttpRespone*) { answered = true; });
    HttpClient::getInstance()->send(request);
    testsupport::runFrame();
    EXPECT_EQ(director->getFrameCounters().soundsPlaying, 2);
    EXPECT_EQ(director->getFrameCounters().httpPending, 1);

    answerNow.set_value();
    for (int frame = 0; frame < 600 && !answered; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        testsupport::runFrame();
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(director->getFrameCounters().httpPending, 0);
}

TEST_F(InspectorTest, TheGraphShowsEachFrameTimeAgainstTheSixtiethLine)
{
    Clock::setSource({TestClock::counter, TestClock::frequency, TestClock::sleepZero});
    Director* director = Director::getInstance();
    director->setClearColor(Color4B(0, 0, 255, 255));
    director->runWithScene(new Scene);
    testsupport::runFrame();
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    const testsupport::Frame before = testsupport::lastSwappedFrame();
    ASSERT_TRUE(before.captured());

    // Microseconds from the previous frame's start; heights the graph gives
    // them (it spans 2/60 s over 50 pixels): 12 ms is 18 pixels, 30 ms 45
    // (late, red), 60 ms is past the top and stops there.
    const std::int64_t pattern[] = {12000, 12000, 30000, 12000, 60000};
    auto intervalOf = [&](int frame) { return pattern[frame % 5]; };
    director->setInspectorVisible(true);
    const int frames = Inspector::kHistory + 10;
    for (int frame = 0; frame < frames; ++frame) {
        TestClock::now += intervalOf(frame);
        testsupport::lastSwappedFrame() = {};
        testsupport::runFrame();
    }
    const testsupport::Frame shown = testsupport::lastSwappedFrame();
    ASSERT_TRUE(shown.captured());

    float left, bottom, width, height;
    Inspector::graphRect(director->getWindowSize(), left, bottom, width, height);
    const int base = static_cast<int>(bottom);
    const int line = base + Inspector::kGraphHeight / 2;
    // The newest frame is the rightmost bar.
    for (int bar = 0; bar < Inspector::kHistory; ++bar) {
        const int frame = frames - Inspector::kHistory + bar;
        const std::int64_t micros = intervalOf(frame);
        const int tall = micros >= 33333 ? Inspector::kGraphHeight : static_cast<int>(micros * 50 / 33333);
        const bool late = micros > 18333;
        const int x = static_cast<int>(left) + bar * Inspector::kBarWidth;
        SCOPED_TRACE("bar " + std::to_string(bar) + " of " + std::to_string(micros) + " us");
        const int barRed = late ? 230 : 51, barGreen = late ? 38 : 204;
        EXPECT_TRUE(testsupport::colourNear(shown, x, base + 1, barRed, barGreen, late ? 38 : 51, 2));
        EXPECT_TRUE(testsupport::colourNear(shown, x + 1, base + tall - 2, barRed, barGreen, late ? 38 : 51, 2));
        EXPECT_TRUE(testsupport::colourNear(shown, x, line, 255, 217, 0, 2)) << "the 1/60 s line";
        if (tall < Inspector::kGraphHeight) {
            const int above = base + tall + 1 == line ? base + tall + 2 : base + tall + 1;
            EXPECT_TRUE(testsupport::colourNear(shown, x, above, 0, 0, 102, 2)) << "the panel above the bar";
        }
    }
    // The counters' text sits under the graph, white on the panel.
    int white = 0;
    for (int y = base - Inspector::kLineHeight * 4; y < base; ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(left + width); ++x)
            white += shown.rgbaAt(x, y) == 0xffffffffu;
    EXPECT_GT(white, 200);

    // Hidden again, it is gone: the frame is the one before it was shown.
    director->setInspectorVisible(false);
    EXPECT_EQ(DirectorAccess::inspector(director), nullptr);
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    EXPECT_EQ(testsupport::lastSwappedFrame().pixels, before.pixels);
}

TEST_F(InspectorTest, DumpSceneLogsTheTreeIndentedInDrawingOrder)
{
    KnownScene known(dir);
    Sprite* bird = Sprite::create(dir.file("b.png"));
    bird->setName("bird");
    bird->setPosition(5, 6.5f);
    bird->runAction(MoveBy::create(Vec2(1, 0), 10.0f));
    bird->runAction(MoveBy::create(Vec2(0, 1), 10.0f));
    Node* tagged = Node::create();
    tagged->setTag(7);
    bird->addChild(tagged);
    known.scene->addChild(bird, -1);

    testsupport::LogCapture capture;
    // The game asked for it: the log level that hides Info lines does not.
    setLogLevel(LogLevel::Warning);
    Director::getInstance()->dumpScene();
    setLogLevel(LogLevel::Info);
    const std::string expected = "Scene tag 0 at (0, 0) size 0x0 visible z 0 actions 0\n"
                                 "  Sprite \"bird\" at (5, 6.5) size 16x8 visible z -1 actions 2\n"
                                 "    Node tag 7 at (0, 0) size 0x0 visible z 0 actions 0\n"
                                 "  Sprite tag 0 at (60, 100) size 32x32 visible z 0 actions 1\n"
                                 "  Sprite tag 0 at (120, 100) size 32x32 visible z 0 actions 0\n"
                                 "  Sprite tag 0 at (180, 100) size 16x8 visible z 0 actions 0\n"
                                 "  Node tag 0 at (0, 0) size 0x0 hidden z 0 actions 0\n"
                                 "    Sprite tag 0 at (0, 0) size 16x8 visible z 0 actions 0\n";
    EXPECT_EQ(capture.err(), expected);
}
