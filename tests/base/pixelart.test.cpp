// Pixel art in a large window: a small design scaled by whole numbers only,
// centred with bars all around, every design pixel the same square of
// window pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine.h"
#include "frame.h"
#include "input_display.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "sprite_pictures.h"
#include "swappedframe.h"

using namespace plenko;

namespace {

bool waitForFrameSize(GLView* view, int width, int height)
{
    for (int i = 0; i < 200; ++i) {
        testsupport::runFrame();
        if (view->getFrameSize().x == width && view->getFrameSize().y == height)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int redAt(const testsupport::Frame& frame, int x, int y)
{
    return frame.channel(x, y, 0);
}

} // namespace

// A 200 x 150 design full screen on the 1024 x 768 screen: by 5, the picture
// 1000 x 750 at (12, 9); a design pixel drawn red covers exactly 5 x 5.
TEST(PixelArt, WholeNumbersScaleASmallDesignByFiveCentredWithBars)
{
    ASSERT_TRUE(testsupport::usePrivateDisplay());
    testsupport::startEngine(200, 150);
    Director::getInstance()->setShowDisplayStatus(false);
    Director::getInstance()->setClearColor(Color4B(0, 0, 255, 255));
    auto* scene = new Scene;
    Director::getInstance()->runWithScene(scene);
    DrawNode* dot = DrawNode::create();
    dot->drawRect(Vec2(10, 20), Vec2(1, 1), Color4B(255, 0, 0, 255));
    scene->addChild(dot);
    GLView* view = Director::getInstance()->getGLView();
    view->setScaleMode(ScaleMode::WholeNumbers);
    ASSERT_TRUE(view->setFullscreen(true));
    ASSERT_TRUE(waitForFrameSize(view, 1024, 768));
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    const testsupport::Frame frame = testsupport::lastSwappedFrame();
    ASSERT_TRUE(frame.captured());
    // The picture's edges: blue inside, black bars outside.
    EXPECT_EQ(frame.channel(12, 400, 2), 255);
    EXPECT_EQ(frame.channel(11, 400, 2), 0);
    EXPECT_EQ(frame.channel(1011, 400, 2), 255);
    EXPECT_EQ(frame.channel(1012, 400, 2), 0);
    EXPECT_EQ(frame.channel(500, 9, 2), 255);
    EXPECT_EQ(frame.channel(500, 8, 2), 0);
    EXPECT_EQ(frame.channel(500, 758, 2), 255);
    EXPECT_EQ(frame.channel(500, 759, 2), 0);
    // The design pixel (10, 20): window pixels 12 + 50 .. 12 + 54 across,
    // 9 + 100 .. 9 + 104 up, and none beside them.
    int red = 0;
    for (int y = 100; y < 120; ++y)
        for (int x = 55; x < 75; ++x)
            red += redAt(frame, x, y) > 128;
    EXPECT_EQ(red, 25);
    EXPECT_GT(redAt(frame, 62, 109), 128);
    EXPECT_GT(redAt(frame, 66, 113), 128);
    EXPECT_LT(redAt(frame, 67, 113), 128);
    EXPECT_LT(redAt(frame, 61, 109), 128);

    // A 2 x 2 picture of red, green, blue and white texels at design pixels
    // (100, 50) .. (102, 52), scaled 5: nearest gives 10 x 10 window pixels
    // of exactly those four colours, smooth blends them at the seams.
    testsupport::Picture checker;
    checker.width = 2;
    checker.height = 2;
    checker.pixels = {testsupport::Rgba{255, 0, 0, 255}, testsupport::Rgba{0, 255, 0, 255},
                      testsupport::Rgba{0, 0, 255, 255}, testsupport::Rgba{255, 255, 255, 255}};
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("checker.png"), checker));
    Sprite* sprite = Sprite::create(dir.file("checker.png"));
    sprite->setPosition(101, 51);
    scene->addChild(sprite);
    auto mixedPixels = [&] {
        testsupport::lastSwappedFrame() = {};
        testsupport::runFrame();
        const testsupport::Frame shown = testsupport::lastSwappedFrame();
        int mixed = 0;
        for (int y = 9 + 5 * 50; y < 9 + 5 * 52; ++y)
            for (int x = 12 + 5 * 100; x < 12 + 5 * 102; ++x)
                for (int c = 0; c < 3; ++c)
                    mixed += shown.channel(x, y, c) != 0 && shown.channel(x, y, c) != 255;
        return mixed;
    };
    EXPECT_GT(mixedPixels(), 0) << "smooth: blended at the seams";
    view->setScaleFilter(ScaleFilter::Nearest);
    EXPECT_EQ(mixedPixels(), 0) << "nearest: every window pixel one of the picture's";

    view->setScaleMode(ScaleMode::Fit);
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    // Fit: 1024 / 200 and 768 / 150 give 5.12: the picture fills the height.
    EXPECT_EQ(testsupport::lastSwappedFrame().channel(500, 0, 2), 255);
    view->setFullscreen(false);
    testsupport::endEngine();
}
