// The renderer belongs to its engine: engines of different window sizes,
// each started after the previous one ended in the same process, place a
// sprite, a label and a shape at their own pixels (read back), and a frame
// drawn after a restart is the frame drawn before it, byte for byte. And
// the renderer batches nodes by what their class draws, not by which class
// it is: sprites under a game's own node classes take the draw calls they
// take under the engine's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "frame.h"
#include "plenko/base/color4b.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"
#include "testfont.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};

// Reads the back buffer when drawn: as the scene's last child it sees the
// whole frame before the buffers are swapped.
class FrameProbe : public Node {
public:
    void draw() override
    {
        frame = testsupport::readBackBuffer();
        Node::draw();
    }
    Frame frame;
};

// A game's own holder class that draws nothing of its own.
class Enemy : public Node {};

// The pixels of the frame inside [left, right) x [bottom, top) that match.
int countWhere(const Frame& frame, const std::function<bool(int x, int y)>& match)
{
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            count += match(x, y) ? 1 : 0;
    return count;
}

bool isRed(const Frame& frame, int x, int y)
{
    return frame.rgbaAt(x, y) >> 8 == 0xff0000;
}

bool isGreen(const Frame& frame, int x, int y)
{
    return frame.rgbaAt(x, y) >> 8 == 0x00ff00;
}

// Lit by the label: white glyphs, grey at their rims.
bool isLabel(const Frame& frame, int x, int y)
{
    const int r = frame.channel(x, y, 0);
    return r != 0 && r == frame.channel(x, y, 1) && r == frame.channel(x, y, 2);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), testsupport::fontBytes()));
        ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(20, 20, kRed)));
    }

    void TearDown() override { testsupport::endEngine(); }

    // A fresh engine of width x height running a scene that build fills;
    // the first frame it draws.
    Frame firstFrame(int width, int height, const std::function<void(Scene*)>& build)
    {
        testsupport::startEngine(width, height);
        Director::getInstance()->setShowDisplayStatus(false);
        Scene* scene = new Scene;
        Director::getInstance()->runWithScene(scene);
        build(scene);
        FrameProbe* probe = new FrameProbe;
        scene->addChild(probe, 1000);
        testsupport::runFrame();
        Frame frame = std::move(probe->frame);
        scene->removeChild(probe, true);
        probe->release();
        return frame;
    }

    testsupport::TempDir dir;
};

// A sprite at the centre, a label in the upper half, a 30 x 20 rectangle
// from (10, 10).
void centredScene(Scene* scene, int width, int height)
{
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(width / 2.0f, height / 2.0f);
    scene->addChild(sprite);
    Text* label = Text::create("HI");
    label->setPosition(width / 2.0f, height * 0.75f);
    scene->addChild(label);
    DrawNode* shape = DrawNode::create();
    shape->drawRect(Vec2(10, 10), Vec2(30, 20), Color4B(0, 255, 0, 255));
    scene->addChild(shape);
}

} // namespace

TEST_F(RendererTest, EachEngineDrawsAtItsOwnWindowsPixels)
{
    const struct {
        int width;
        int height;
    } sizes[] = {{360, 640}, {200, 200}, {1024, 768}, {200, 200}, {360, 640}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Frame frame = firstFrame(size.width, size.height,
                                       [&size](Scene* scene) { centredScene(scene, size.width, size.height); });
        testsupport::endEngine();
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);

        // The sprite: exactly its 20 x 20 pixels, centred.
        const int left = size.width / 2 - 10;
        const int bottom = size.height / 2 - 10;
        EXPECT_EQ(countWhere(frame, [&frame](int x, int y) { return isRed(frame, x, y); }), 400);
        EXPECT_TRUE(isRed(frame, left, bottom));
        EXPECT_TRUE(isRed(frame, left + 19, bottom + 19));

        // The shape: exactly its rectangle.
        EXPECT_EQ(countWhere(frame, [&frame](int x, int y) { return isGreen(frame, x, y); }), 600);
        EXPECT_TRUE(isGreen(frame, 10, 10));
        EXPECT_TRUE(isGreen(frame, 39, 29));

        // The label: its ink centred on its position, a line of text high.
        int inkLeft = frame.width, inkRight = -1, inkBottom = frame.height, inkTop = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (isLabel(frame, x, y)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkBottom = std::min(inkBottom, y);
                    inkTop = std::max(inkTop, y);
                }
        ASSERT_GE(inkRight, inkLeft) << "no label drawn";
        EXPECT_NEAR((inkLeft + inkRight) / 2.0, size.width / 2.0, 3.0);
        EXPECT_NEAR((inkBottom + inkTop) / 2.0, size.height * 0.75, 12.0);
        EXPECT_GT(inkTop - inkBottom, 8);
        EXPECT_LT(inkTop - inkBottom, 40);
    }
}

TEST_F(RendererTest, AFrameAfterARestartIsTheFrameBeforeIt)
{
    const auto build = [](Scene* scene) {
        centredScene(scene, 360, 640);
        for (int i = 0; i < 12; ++i) {
            Sprite* turned = Sprite::create("red.png");
            turned->setPosition(40.5f + 23.25f * i, 420.0f - 17.5f * i);
            turned->setRotation(13.0f * i);
            turned->setScale(0.6f + 0.2f * i);
            turned->setOpacity(i % 2 ? 0.5f : 1.0f);
            scene->addChild(turned);
        }
    };
    const Frame before = firstFrame(360, 640, build);
    testsupport::endEngine();
    // Another size in between, as a process running several games would.
    firstFrame(200, 200, build);
    testsupport::endEngine();
    const Frame after = firstFrame(360, 640, build);
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(RendererTest, SpritesUnderAGamesNodeClassTakeTheDrawCallsTheyTakeUnderPlainNodes)
{
    const auto callsWith = [this](const std::function<Node*()> holder) {
        firstFrame(360, 640, [&holder](Scene* scene) {
            for (int i = 0; i < 200; ++i) {
                Node* held = holder();
                held->setPosition(20.0f + i, 30.0f + 2.5f * i);
                Sprite* sprite = Sprite::create("red.png");
                // Never a multiple of 90 degrees, so no quad is drawn unblended
                // in a batch of its own.
                sprite->setRotation(0.5f + i);
                held->addChild(sprite);
                scene->addChild(held);
            }
        });
        const FrameCounters counters = Director::getInstance()->getFrameCounters();
        testsupport::endEngine();
        EXPECT_EQ(counters.quads, 200);
        return counters.drawCalls;
    };
    const int plain = callsWith([] { return Node::create(); });
    const int enemies = callsWith([] {
        Enemy* enemy = new Enemy;
        enemy->autorelease();
        return enemy;
    });
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(enemies, plain);
}
