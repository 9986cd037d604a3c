#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>

#include "access/director_access.h"
#include "engine.h"
#include "frame.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/node/scene.h"
#include "swappedframe.h"

using namespace plenko;

namespace {

// How many 9-pixel character cells, counted from the left edge, the white
// text between rows bottom and top (exclusive) reaches into.
int characterCells(const testsupport::Frame& frame, int bottom, int top)
{
    int rightmost = -1;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < 200; ++x)
            if (frame.channel(x, y, 0) > 200 && frame.channel(x, y, 1) > 200 && frame.channel(x, y, 2) > 200)
                rightmost = std::max(rightmost, x);
    return rightmost < 0 ? 0 : rightmost / 9 + 1;
}

// Counts white pixels in the bottom-left corner, where the status text sits.
int whitePixelsInStatusCorner(const testsupport::Frame& frame)
{
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            white += frame.channel(x, y, 0) > 200 && frame.channel(x, y, 1) > 200 && frame.channel(x, y, 2) > 200;
    return white;
}

} // namespace

TEST(GLView, OddFloatSizesOpenATruncatedWindowAndKeepTheirValue)
{
    GLView* view = GLView::create("odd", 360.9f, 640.5f);
    ASSERT_NE(view->getWindow(), nullptr);
    int width = 0, height = 0;
    glfwGetWindowSize(view->getWindow(), &width, &height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
    EXPECT_EQ(view->getWindowSize().x, 360.9f);
    EXPECT_EQ(view->getWindowSize().y, 640.5f);
    EXPECT_EQ(glfwGetWindowAttrib(view->getWindow(), GLFW_RESIZABLE), GLFW_FALSE);
    view->release();
}

// The status lines as the player sees them: white 9 x 15 characters at the
// bottom left, frame rate and its render-time bound on top, the object
// count, then the render time cut after seven characters.
TEST(GLView, StatusTextShowsItsThreeLinesAtTheBottomLeft)
{
    struct Case {
        float fps;
        float renderTime;
        int objects;
        int cells[3]; // characters of the top, middle and bottom line
    };
    const Case cases[] = {
        {60.0f, 0.0012345f, 7, {10, 1, 7}}, // "60.0/810.0", "7", "0.00123"
        {30.0f, 12.5f, 1234, {8, 4, 7}},    // "30.0/0.1", "1234", "12.5000" (cut from "12.500000")
    };
    testsupport::startEngine();
    GLView* view = Director::getInstance()->getGLView();
    const int savedCount = Ref::s_objectcount;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.renderTime) + " s");
        glDisable(GL_TEXTURE_2D); // as the director leaves it before the status text
        view->clear();
        EXPECT_EQ(whitePixelsInStatusCorner(testsupport::readBackBuffer()), 0);
        PlenkoTestAccess<Director>::setFPS(Director::getInstance(), c.fps);
        PlenkoTestAccess<Director>::setRenderTime(Director::getInstance(), c.renderTime);
        Ref::s_objectcount = c.objects;
        view->drawStatus();
        const testsupport::Frame frame = testsupport::readBackBuffer();
        // The baselines sit near y 43, 26 and 8 in a 640-pixel-high window.
        EXPECT_EQ(characterCells(frame, 39, 60), c.cells[0]);
        EXPECT_EQ(characterCells(frame, 21, 39), c.cells[1]);
        EXPECT_EQ(characterCells(frame, 0, 21), c.cells[2]);
    }
    Ref::s_objectcount = savedCount;
}

TEST(GLView, TheDirectorDrawsTheStatusOnlyWhileItIsSwitchedOn)
{
    testsupport::startEngine();
    Director::getInstance()->runWithScene(new Scene);
    testsupport::runFrame();
    ASSERT_TRUE(testsupport::lastSwappedFrame().captured());
    EXPECT_GT(whitePixelsInStatusCorner(testsupport::lastSwappedFrame()), 50);
    Director::getInstance()->setShowDisplayStatus(false);
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    ASSERT_TRUE(testsupport::lastSwappedFrame().captured());
    EXPECT_EQ(whitePixelsInStatusCorner(testsupport::lastSwappedFrame()), 0);
}

TEST(GLView, ACloseRequestEndsTheRunAfterTheFrame)
{
    testsupport::startEngine();
    Director::getInstance()->runWithScene(new Scene);
    testsupport::runFrame();
    EXPECT_FALSE(Director::getInstance()->isEnd());
    glfwSetWindowShouldClose(Director::getInstance()->getGLView()->getWindow(), GLFW_TRUE);
    testsupport::runFrame();
    EXPECT_TRUE(Director::getInstance()->isEnd());
}

// The window library's complaints come out as the engine's own output lines.
TEST(GLView, WindowLibraryErrorsAreLoggedToStandardOutput)
{
    testsupport::startEngine();
    testsupport::LogCapture capture;
    glfwGetWindowAttrib(Director::getInstance()->getGLView()->getWindow(), 0);
    const std::string out = capture.out();
    EXPECT_NE(out.find("Invalid window attribute"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(capture.err(), "");
}
