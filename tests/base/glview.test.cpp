#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GLFW/glfw3.h>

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

// The status lines are drawn from a picture of the bitmap font made once;
// every pixel must still be the one the font itself writes at the lines'
// raster positions, in a viewport that fills the window or one that does
// not (a letterboxed frame), whatever the figures.
TEST(GLView, StatusLinesMatchTheBitmapFontPixelForPixel)
{
    struct Figures {
        float fps;
        float renderTime;
        int objects;
    };
    const Figures figures[] = {
        {60.0f, 0.0012345f, 7},
        {59.94f, 0.0f, -1234567}, // "inf" and a minus sign
        {1234.5f, 98.765432f, 2147483647},
    };
    struct Viewport {
        int x, y, width, height;
    };
    const Viewport viewports[] = {{0, 0, 360, 640}, {7, 13, 300, 533}, {0, 0, 360, 601}};
    testsupport::startEngine();
    GLView* view = Director::getInstance()->getGLView();
    const int savedCount = Ref::s_objectcount;
    view->drawStatus(); // starts the bitmap font, which the reference writes with
    for (const Viewport& v : viewports) {
        for (const Figures& f : figures) {
            SCOPED_TRACE("viewport " + std::to_string(v.x) + "," + std::to_string(v.y) + " " + std::to_string(v.width) +
                         "x" + std::to_string(v.height) + ", " + std::to_string(f.objects));
            glViewport(v.x, v.y, v.width, v.height);
            glDisable(GL_TEXTURE_2D); // as the director leaves it before the status text
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1.0f, 1.0f, 1.0f);
            const float heights[3] = {-0.865f, -0.92f, -0.975f};
            for (int line = 0; line < 3; ++line) {
                glRasterPos3f(-1.0f, heights[line], 0.0f);
                for (char c : PlenkoTestAccess<GLView>::formatStatusLine(line, f.fps, f.renderTime, f.objects))
                    glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
            }
            const testsupport::Frame expected = testsupport::readFramebuffer();
            ASSERT_GT(whitePixelsInStatusCorner(expected), 0);

            glClear(GL_COLOR_BUFFER_BIT);
            PlenkoTestAccess<Director>::setFPS(Director::getInstance(), f.fps);
            PlenkoTestAccess<Director>::setRenderTime(Director::getInstance(), f.renderTime);
            Ref::s_objectcount = f.objects;
            view->drawStatus();
            Ref::s_objectcount = savedCount;
            const testsupport::Frame drawn = testsupport::readFramebuffer();
            ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
            int differing = 0;
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x)
                    differing += drawn.rgbaAt(x, y) != expected.rgbaAt(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// Lines of the bitmap font written anywhere (the inspector writes its
// figures at design pixels, which a letterbox maps to fractions of a pixel)
// are the pixels the font itself writes at that raster position. (Unlike a
// bitmap, they are clipped to the viewport: every line here stays inside.)
TEST(GLView, BitmapTextAtAnyRasterPositionMatchesTheFontPixelForPixel)
{
    struct Viewport {
        int x, y, width, height;
    };
    const Viewport viewports[] = {{0, 0, 360, 640}, {7, 13, 300, 533}};
    const Vec2 rasters[] = {Vec2(-0.5137f, 0.31f), Vec2(-0.312345f, -0.777f), Vec2(-0.9f, 0.0f), Vec2(-1.0f, -0.95f)};
    const std::string text = "draws 12  quads 34 ~!";
    testsupport::startEngine();
    BitmapTextSink* sink = PlenkoTestAccess<GLView>::bitmapTextSink();
    ASSERT_NE(sink, nullptr);
    sink->prepareBitmapText(); // starts the bitmap font, which the reference writes with
    for (const Viewport& v : viewports) {
        for (const Vec2& raster : rasters) {
            SCOPED_TRACE("viewport " + std::to_string(v.x) + "," + std::to_string(v.y) + ", raster " +
                         std::to_string(raster.x) + "," + std::to_string(raster.y));
            glViewport(v.x, v.y, v.width, v.height);
            glDisable(GL_TEXTURE_2D);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor3f(1.0f, 1.0f, 1.0f);
            glRasterPos2f(raster.x, raster.y);
            for (char c : text)
                glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
            const testsupport::Frame expected = testsupport::readFramebuffer();

            glClear(GL_COLOR_BUFFER_BIT);
            sink->drawBitmapText(text, raster);
            const testsupport::Frame drawn = testsupport::readFramebuffer();
            ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
            int differing = 0, written = 0;
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x) {
                    differing += drawn.rgbaAt(x, y) != expected.rgbaAt(x, y);
                    written += expected.channel(x, y, 0) > 200;
                }
            EXPECT_GT(written, 100);
            EXPECT_EQ(differing, 0);
        }
    }
}

// Figures that stay the same leave the lines as they were laid out: only a
// change of a line's text, or of the viewport, lays it out again.
TEST(GLView, StatusLinesAreLaidOutAgainOnlyWhenTheirTextChanges)
{
    testsupport::startEngine();
    GLView* view = Director::getInstance()->getGLView();
    Director* director = Director::getInstance();
    PlenkoTestAccess<Director>::setFPS(director, 60.0f);
    PlenkoTestAccess<Director>::setRenderTime(director, 0.002f);
    const int before = PlenkoTestAccess<GLView>::statusLayouts();
    view->drawStatus();
    EXPECT_EQ(PlenkoTestAccess<GLView>::statusLayouts() - before, 3);
    for (int i = 0; i < 5; ++i)
        view->drawStatus();
    EXPECT_EQ(PlenkoTestAccess<GLView>::statusLayouts() - before, 3);
    // A change that the printed digits do not show is no change.
    PlenkoTestAccess<Director>::setRenderTime(director, 0.0020001f);
    view->drawStatus();
    EXPECT_EQ(PlenkoTestAccess<GLView>::statusLayouts() - before, 3);
    // The render time shows on the top line and the bottom one.
    PlenkoTestAccess<Director>::setRenderTime(director, 0.003f);
    view->drawStatus();
    EXPECT_EQ(PlenkoTestAccess<GLView>::statusLayouts() - before, 5);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(viewport[0] + 1, viewport[1], viewport[2] - 1, viewport[3]);
    view->drawStatus();
    EXPECT_EQ(PlenkoTestAccess<GLView>::statusLayouts() - before, 8);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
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

// The engine neither clears nor tests depth, so its window has no depth
// buffer (a software renderer fills faster without one) unless a game that
// draws depth itself asks for one before the window opens.
TEST(GLView, AWindowHasADepthBufferOnlyWhenAskedForOne)
{
    testsupport::startEngine();
    GLint bits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_EQ(bits, 0);
    testsupport::endEngine();

    GLView::requestDepthBuffer(24);
    testsupport::startEngine();
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_GE(bits, 24);
    testsupport::endEngine();
    GLView::requestDepthBuffer(0);
}
