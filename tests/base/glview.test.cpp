#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "access/director_access.h"
#include "access/glview_access.h"
#include "engine.h"
#include "frame.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/node/scene.h"

using namespace plenko;

namespace {

// The last frame the director finished, read just before it was swapped.
testsupport::Frame lastSwappedFrame;

} // namespace

// What a back buffer holds after a swap is the driver's choice (kept, the
// frame before, or nothing), so a frame is read before its swap. The
// engine swaps through the window library; this definition in the test
// program comes first in symbol lookup, reads the finished frame, then
// hands over to the library's own.
extern "C" void glfwSwapBuffers(GLFWwindow* window)
{
    using Swap = void (*)(GLFWwindow*);
    static const Swap librarySwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    lastSwappedFrame = testsupport::readBackBuffer();
    librarySwap(window);
}

namespace {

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

TEST(GLView, FormatsTheThreeStatusLines)
{
    EXPECT_EQ(PlenkoTestAccess<GLView>::formatStatusLine(0, 60.0f, 0.0012345f, 7), "60.0/810.0");
    EXPECT_EQ(PlenkoTestAccess<GLView>::formatStatusLine(1, 60.0f, 0.0012345f, 7), "7");
    EXPECT_EQ(PlenkoTestAccess<GLView>::formatStatusLine(2, 60.0f, 0.0012345f, 7), "0.00123");
    EXPECT_EQ(PlenkoTestAccess<GLView>::formatStatusLine(2, 60.0f, 12.5f, 7), "12.5000");
}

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

TEST(GLView, StatusTextIsDrawnInWhiteAtTheBottomLeft)
{
    testsupport::startEngine();
    GLView* view = Director::getInstance()->getGLView();
    glDisable(GL_TEXTURE_2D); // as the director leaves it before the status text
    view->clear();
    EXPECT_EQ(whitePixelsInStatusCorner(testsupport::readBackBuffer()), 0);
    PlenkoTestAccess<Director>::setFPS(Director::getInstance(), 60.0f);
    PlenkoTestAccess<Director>::setRenderTime(Director::getInstance(), 0.0012345f);
    view->drawStatus();
    EXPECT_GT(whitePixelsInStatusCorner(testsupport::readBackBuffer()), 50);
}

TEST(GLView, TheDirectorDrawsTheStatusOnlyWhileItIsSwitchedOn)
{
    testsupport::startEngine();
    Director::getInstance()->runWithScene(new Scene);
    testsupport::runFrame();
    ASSERT_TRUE(lastSwappedFrame.captured());
    EXPECT_GT(whitePixelsInStatusCorner(lastSwappedFrame), 50);
    Director::getInstance()->setShowDisplayStatus(false);
    lastSwappedFrame = {};
    testsupport::runFrame();
    ASSERT_TRUE(lastSwappedFrame.captured());
    EXPECT_EQ(whitePixelsInStatusCorner(lastSwappedFrame), 0);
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
