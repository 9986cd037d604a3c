#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "engine.h"
#include "frame.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/glview.h"
#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "png_reader.h"
#include "pointertest.h"
#include "rootwindow.h"
#include "sprite_pictures.h"
#include "swappedframe.h"

using namespace plenko;

namespace {

// A window shape and where the 360 x 640 design must show in it: the
// picture's rectangle in framebuffer pixels from the bottom-left corner.
struct Shape {
    const char* name;
    int width;
    int height;
    bool fullscreen;
    int x, y, pictureWidth, pictureHeight;
};

// The Xvfb screen is 1024 x 768.
const Shape kShapes[] = {
    {"wider, unscaled", 720, 640, false, 180, 0, 360, 640},
    {"narrower, shrunk", 270, 700, false, 0, 110, 270, 480},
    {"larger, enlarged", 800, 768, false, 184, 0, 432, 768},
    {"full screen", 1024, 768, true, 296, 0, 432, 768},
};

constexpr int kDesignWidth = 360;
constexpr int kDesignHeight = 640;

// On dark grey: red at the top-left corner, green at the bottom-right, and a
// 100 x 50 yellow button (cyan while pressed) in the middle, spanning x 130
// .. 230 and y 295 .. 345.
class LetterboxTest : public testsupport::PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        ASSERT_TRUE(testsupport::writePng("normal.png", testsupport::solidPicture(100, 50, {255, 255, 0, 255})));
        ASSERT_TRUE(testsupport::writePng("pressed.png", testsupport::solidPicture(100, 50, {0, 255, 255, 255})));
        Director::getInstance()->setClearColor(Color4B(40, 40, 40, 255));
        DrawNode* shapes = DrawNode::create();
        shapes->drawRect(Vec2(0, 600), Vec2(40, 40), Color4B(255, 0, 0, 255));
        shapes->drawRect(Vec2(320, 0), Vec2(40, 40), Color4B(0, 255, 0, 255));
        scene->addChild(shapes);
        button = Button::create("normal.png", "pressed.png", [this](Node*) { ++clicks; });
        button->setPosition(180, 320);
        scene->addChild(button);
        view = Director::getInstance()->getGLView();
    }

    // Puts the window in shape and runs frames until the window system has
    // reported the new framebuffer.
    void takeShape(const Shape& shape)
    {
        if (shape.fullscreen) {
            ASSERT_TRUE(view->setFullscreen(true));
        } else {
            view->setResizable(true);
            glfwSetWindowSize(view->getWindow(), shape.width, shape.height);
        }
        ASSERT_TRUE(waitForFrameSize(shape.width, shape.height));
    }

    bool waitForFrameSize(int width, int height)
    {
        for (int i = 0; i < 200; ++i) {
            testsupport::runFrame();
            if (view->getFrameSize().x == width && view->getFrameSize().y == height)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the framebuffer is " << view->getFrameSize().x << " x " << view->getFrameSize().y << ", not "
                      << width << " x " << height;
        return false;
    }

    // Where a design point (node coordinates, y up) must show in the frame
    // of shape, in framebuffer pixels from the bottom-left.
    static int frameX(const Shape& shape, double designX)
    {
        return shape.x + static_cast<int>(designX * shape.pictureWidth / kDesignWidth);
    }
    static int frameY(const Shape& shape, double designY)
    {
        return shape.y + static_cast<int>(designY * shape.pictureHeight / kDesignHeight);
    }

    // Press and release with the pointer at (x, y) in window pixels (origin
    // top-left), a frame after each.
    void clickAtWindow(int x, int y)
    {
        pointer.moveToWindow(x, y);
        testsupport::runFrame();
        pointer.press();
        testsupport::runFrame();
        pointer.release();
        testsupport::runFrame();
    }

    GLView* view = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    testsupport::TempDir dir;
};

::testing::AssertionResult isBlack(const testsupport::Frame& frame, int x, int y)
{
    return testsupport::colourNear(frame, x, y, 0, 0, 0, 8);
}

::testing::AssertionResult isGrey(const testsupport::Frame& frame, int x, int y)
{
    return testsupport::colourNear(frame, x, y, 40, 40, 40, 8);
}

int whitePixels(const testsupport::Frame& frame, int left, int bottom, int width, int height)
{
    int white = 0;
    for (int y = bottom; y < bottom + height; ++y)
        for (int x = left; x < left + width; ++x)
            white += frame.channel(x, y, 0) > 200 && frame.channel(x, y, 1) > 200 && frame.channel(x, y, 2) > 200;
    return white;
}

bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 400; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

// The scene fills the largest centred rectangle of the design's shape, the
// rest is black; the game's own clear colour ends exactly at the picture's
// edge.
TEST_F(LetterboxTest, TheSceneIsScaledIntoTheFrameWithBlackBars)
{
    EXPECT_FALSE(view->isResizable());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        takeShape(shape);
        testsupport::lastSwappedFrame() = {};
        testsupport::runFrame();
        const testsupport::Frame frame = testsupport::lastSwappedFrame();
        ASSERT_TRUE(frame.captured());
        ASSERT_EQ(frame.width, shape.width);
        ASSERT_EQ(frame.height, shape.height);
        EXPECT_EQ(view->isFullscreen(), shape.fullscreen);
        EXPECT_EQ(view->getWindowSize().x, kDesignWidth);
        EXPECT_EQ(view->getWindowSize().y, kDesignHeight);
        // The button's opaque picture lies on whole design pixels: it is
        // drawn without blending only where they are whole pixels of the
        // frame too.
        const bool oneToOne = shape.pictureWidth == kDesignWidth && shape.pictureHeight == kDesignHeight;
        EXPECT_EQ(Director::getInstance()->getFrameCounters().unblendedQuads, oneToOne ? 1 : 0);

        const int right = shape.x + shape.pictureWidth - 1;
        const int top = shape.y + shape.pictureHeight - 1;
        const int midX = shape.x + shape.pictureWidth / 2;
        const int midY = shape.y + shape.pictureHeight / 2;
        EXPECT_TRUE(isGrey(frame, shape.x, midY));
        EXPECT_TRUE(isGrey(frame, right, midY));
        EXPECT_TRUE(isGrey(frame, midX, shape.y));
        EXPECT_TRUE(isGrey(frame, midX, top));
        if (shape.x > 0) {
            EXPECT_TRUE(isBlack(frame, shape.x - 1, midY));
            EXPECT_TRUE(isBlack(frame, 0, 0));
        }
        if (right < shape.width - 1) {
            EXPECT_TRUE(isBlack(frame, right + 1, midY));
            EXPECT_TRUE(isBlack(frame, shape.width - 1, shape.height - 1));
        }
        if (shape.y > 0) {
            EXPECT_TRUE(isBlack(frame, midX, shape.y - 1));
            EXPECT_TRUE(isBlack(frame, 0, 0));
        }
        if (top < shape.height - 1) {
            EXPECT_TRUE(isBlack(frame, midX, top + 1));
            EXPECT_TRUE(isBlack(frame, shape.width - 1, shape.height - 1));
        }

        EXPECT_TRUE(testsupport::colourNear(frame, frameX(shape, 20), frameY(shape, 620), 255, 0, 0, 8));
        EXPECT_TRUE(testsupport::colourNear(frame, frameX(shape, 340), frameY(shape, 20), 0, 255, 0, 8));
        // The button's right edge at design x 230, scaled with the rest.
        EXPECT_TRUE(testsupport::colourNear(frame, frameX(shape, 225), frameY(shape, 320), 255, 255, 0, 8));
        EXPECT_TRUE(isGrey(frame, frameX(shape, 235), frameY(shape, 320)));

        if (shape.fullscreen) {
            // The window covers the screen: what the X server shows is that
            // frame, bars and all (a frame later, once it was swapped).
            testsupport::runFrame();
            const testsupport::Frame screen = testsupport::readRootWindow();
            ASSERT_EQ(screen.width, shape.width);
            ASSERT_EQ(screen.height, shape.height);
            EXPECT_TRUE(isBlack(screen, shape.x / 2, midY));
            EXPECT_TRUE(testsupport::colourNear(screen, frameX(shape, 20), frameY(shape, 620), 255, 0, 0, 8));
            for (int y = 0; y < shape.height; y += 9)
                for (int x = 0; x < shape.width; x += 9)
                    ASSERT_TRUE(testsupport::colourNear(screen, x, y, frame.channel(x, y, 0), frame.channel(x, y, 1),
                                                        frame.channel(x, y, 2), 2));
        }
    }
}

// The status text sits at the bottom left of the game's picture, not in the
// bar; a screenshot holds the framebuffer as shown, bars included.
TEST_F(LetterboxTest, StatusTextAndScreenshotFollowTheFrame)
{
    const Shape& shape = kShapes[3];
    takeShape(shape);
    Director::getInstance()->setShowDisplayStatus(true);
    Director::getInstance()->saveScreenshot("full.png");
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    const testsupport::Frame frame = testsupport::lastSwappedFrame();
    ASSERT_TRUE(frame.captured());
    EXPECT_GT(whitePixels(frame, shape.x, 0, 200, 60), 50);
    EXPECT_EQ(whitePixels(frame, 0, 0, shape.x, shape.height), 0);

    ASSERT_TRUE(waitForFile(dir.file("full.png")));
    testsupport::PngFile png;
    ASSERT_TRUE(testsupport::readPng(dir.file("full.png"), png));
    ASSERT_EQ(png.picture.width, shape.width);
    ASSERT_EQ(png.picture.height, shape.height);
    for (int y = 0; y < shape.height; y += 7) {
        for (int x = 0; x < shape.width; x += 7) {
            const testsupport::Rgba& p = png.picture.at(x, shape.height - 1 - y);
            ASSERT_TRUE(p.r == frame.channel(x, y, 0) && p.g == frame.channel(x, y, 1) && p.b == frame.channel(x, y, 2))
                << "pixel (" << x << ", " << y << " from the bottom)";
        }
    }
}

// Leaving full screen puts the window back where it was, at its size: the
// frame is the design again, with no bars and unscaled input.
TEST_F(LetterboxTest, LeavingFullScreenRestoresTheWindow)
{
    int x = 0, y = 0;
    glfwSetWindowPos(view->getWindow(), 30, 20);
    testsupport::runFrame();
    glfwGetWindowPos(view->getWindow(), &x, &y);
    takeShape(kShapes[3]);
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_TRUE(view->setFullscreen(true)); // already: nothing changes

    EXPECT_TRUE(view->setFullscreen(false));
    EXPECT_FALSE(view->isFullscreen());
    ASSERT_TRUE(waitForFrameSize(kDesignWidth, kDesignHeight));
    int nowX = 0, nowY = 0, width = 0, height = 0;
    glfwGetWindowPos(view->getWindow(), &nowX, &nowY);
    glfwGetWindowSize(view->getWindow(), &width, &height);
    EXPECT_EQ(nowX, x);
    EXPECT_EQ(nowY, y);
    EXPECT_EQ(width, kDesignWidth);
    EXPECT_EQ(height, kDesignHeight);
    EXPECT_FALSE(view->isResizable());

    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    ASSERT_TRUE(testsupport::lastSwappedFrame().captured());
    EXPECT_EQ(testsupport::lastSwappedFrame().width, kDesignWidth);
    EXPECT_TRUE(testsupport::colourNear(testsupport::lastSwappedFrame(), 0, 639, 255, 0, 0, 8));
    EXPECT_TRUE(isGrey(testsupport::lastSwappedFrame(), 0, 320));
    clickAtWindow(180, 320);
    EXPECT_EQ(clicks, 1);
    const Vec2 cursor = Director::getInstance()->getEventDispatcher()->getCursorPosition();
    EXPECT_EQ(cursor.x, 180);
    EXPECT_EQ(cursor.y, 320);
}

// Input arrives in design pixels: a click on the scaled button hits it
// wherever the button is shown, a click over a bar reports a position
// outside the design (negative to the left or below) and hits nothing,
// even where the unscaled window would have had the button.
TEST_F(LetterboxTest, PointerPositionsAreDesignPixels)
{
    Vec2 pressedAt(1e9f, 1e9f);
    EventTouchListener* probe = EventTouchListener::create(scene);
    probe->onTouchBegan = [&pressedAt](Node*, Event* event) {
        pressedAt = static_cast<EventTouchListener*>(event)->getTouchGlobalPosition();
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListener(TOUCH, probe);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        takeShape(shape);
        const int topBar = shape.height - shape.pictureHeight - shape.y;
        const double scale = static_cast<double>(shape.pictureWidth) / kDesignWidth;
        // Window pixels (y down) of a design point (y up).
        auto windowX = [&](double x) { return static_cast<int>(shape.x + x * scale); };
        auto windowY = [&](double y) { return static_cast<int>(topBar + (kDesignHeight - y) * scale); };

        const int before = clicks;
        // Near the button's corner: a hit only where the mapping is exact.
        clickAtWindow(windowX(222), windowY(310));
        EXPECT_EQ(clicks, before + 1);
        EXPECT_NEAR(pressedAt.x, 222, 1.5);
        EXPECT_NEAR(pressedAt.y, 310, 1.5);
        EXPECT_NEAR(dispatcher->getCursorPosition().x, 222, 1.5);
        EXPECT_NEAR(dispatcher->getCursorPosition().y, 310, 1.5);

        // In the bar: left of the picture, or below it.
        const int barX = shape.x > 0 ? shape.x / 2 : windowX(180);
        const int barY = shape.x > 0 ? windowY(320) : shape.height - 1 - shape.y / 2;
        clickAtWindow(barX, barY);
        EXPECT_EQ(clicks, before + 1);
        if (shape.x > 0) {
            EXPECT_LT(pressedAt.x, 0);
            EXPECT_NEAR(pressedAt.x, (barX - shape.x) / scale, 1.5);
            EXPECT_NEAR(pressedAt.y, 320, 1.5);
        } else {
            EXPECT_LT(pressedAt.y, 0);
            EXPECT_NEAR(pressedAt.x, 180, 1.5);
        }
        // Released over a bar, the cursor the game reads rests on the edge of
        // its picture nearest the pointer (no button held: never outside).
        const Vec2 resting = dispatcher->getCursorPosition();
        if (shape.x > 0) {
            EXPECT_EQ(resting.x, 0.0f);
            EXPECT_EQ(resting.y, pressedAt.y);
        } else {
            EXPECT_EQ(resting.x, pressedAt.x);
            EXPECT_EQ(resting.y, 1.0f); // the bottom row, counted from 1 as y up
        }
    }
    // Unscaled the window's (200, 330) would be on the button: in the full
    // screen's left bar it is not.
    clickAtWindow(200, 330);
    EXPECT_EQ(clicks, static_cast<int>(std::size(kShapes)));
    EXPECT_LT(pressedAt.x, 0);
}
