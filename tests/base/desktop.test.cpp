// The desktop the game sits on, through the X server the test runs on its
// own: the clipboard read and set by another X client, the pointer's shape
// as the server shows it, and the monitors and content scale as the server
// reports them.
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine.h"
#include "input_display.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "pointertest.h"
#include "sprite_pictures.h"
#include "xdesktop.h"

using namespace plenko;

namespace {

GLView* view()
{
    return Director::getInstance()->getGLView();
}

// Runs command (another X client on the test's display) while the engine's
// frames go on, as a game's would, so the engine answers the clipboard's
// requests; its standard output.
std::string runBesideFrames(const std::string& command)
{
    std::string output;
    std::atomic<bool> done{false};
    std::thread runner([&] {
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[256];
            std::size_t count;
            while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0)
                output.append(chunk, count);
            pclose(pipe);
        }
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        testsupport::runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done) << command << " did not end";
    runner.join();
    return output;
}

using Desktop = testsupport::PointerTest;

} // namespace

TEST_F(Desktop, TextOnTheClipboardGoesToAndComesFromAnotherProgram)
{
    view()->setClipboardText("level 4 \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(runBesideFrames("xclip -o -selection clipboard"), "level 4 \xc3\xa9t\xc3\xa9");

    // xclip stays to serve what it put there until another owner comes.
    ASSERT_EQ(std::system("printf 'pasted name' | xclip -i -selection clipboard -loops 1 &"), 0);
    std::string pasted;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pasted != "pasted name" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pasted = view()->getClipboardText();
    }
    EXPECT_EQ(pasted, "pasted name");
}

TEST_F(Desktop, ThePointerTakesTheShapesTheSystemHasAndAPictureOfTheGames)
{
    pointer.moveTo(100, 100);
    testsupport::runFrame();
    const struct {
        CursorShape shape;
        const char* name;
    } cases[] = {
        {CursorShape::Hand, "hand2"},
        {CursorShape::IBeam, "xterm"},
        {CursorShape::Crosshair, "crosshair"},
        {CursorShape::ResizeHorizontal, "sb_h_double_arrow"},
        {CursorShape::ResizeVertical, "sb_v_double_arrow"},
        {CursorShape::Arrow, "left_ptr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(view()->setCursorShape(c.shape));
        testsupport::runFrame();
        EXPECT_EQ(testsupport::shownCursor().name, c.name);
    }

    // A 4 x 2 picture, its hot spot at (3, 1): the server shows those pixels.
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 8; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(30 * i), 0, 255, 255});
    EXPECT_TRUE(view()->setCustomCursor(rgba, 4, 2, 3, 1));
    testsupport::runFrame();
    const testsupport::ShownCursor shown = testsupport::shownCursor();
    EXPECT_EQ(shown.width, 4);
    EXPECT_EQ(shown.height, 2);
    EXPECT_EQ(shown.hotX, 3);
    EXPECT_EQ(shown.hotY, 1);
    // ARGB words: pixel 5 is (150, 0, 255) opaque.
    ASSERT_EQ(shown.argb.size(), 8u);
    EXPECT_EQ(shown.argb[5], 0xff9600ffu);

    // The same from a picture file, through the director.
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("cursor.png"),
                                      testsupport::solidPicture(3, 5, testsupport::Rgba{10, 20, 30, 128})));
    EXPECT_TRUE(Director::getInstance()->setCustomCursor(dir.file("cursor.png"), 1, 4));
    testsupport::runFrame();
    const testsupport::ShownCursor fromFile = testsupport::shownCursor();
    EXPECT_EQ(fromFile.width, 3);
    EXPECT_EQ(fromFile.hotY, 4);
    ASSERT_FALSE(fromFile.argb.empty());
    EXPECT_EQ(fromFile.argb[0] >> 24, 128u) << "its alpha kept";
    EXPECT_FALSE(Director::getInstance()->setCustomCursor(dir.file("cursor.png"), 3, 0));
    EXPECT_FALSE(Director::getInstance()->setCustomCursor(dir.file("missing.png"), 0, 0));

    EXPECT_FALSE(view()->setCustomCursor(rgba, 4, 2, 4, 0)) << "a hot spot outside";
    EXPECT_FALSE(view()->setCustomCursor(rgba, 5, 2, 0, 0)) << "sizes that do not match the pixels";
}

// The server's 1024 x 768 screen and a dot density set the way desktops set
// it (Xft.dpi in the root window's resources, 144: 1.5 times 96), before
// the engine starts.
TEST(DesktopScreens, TheMonitorsAndTheContentScaleAreTheServersAndFullScreenFillsTheWindowsMonitor)
{
    ASSERT_TRUE(testsupport::usePrivateDisplay());
    ASSERT_TRUE(testsupport::setServerResources("Xft.dpi:\t144\n"));

    testsupport::startEngine();
    const std::vector<MonitorInfo> monitors = view()->getMonitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].x, 0);
    EXPECT_EQ(monitors[0].y, 0);
    EXPECT_EQ(monitors[0].width, 1024);
    EXPECT_EQ(monitors[0].height, 768);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_FLOAT_EQ(monitors[0].contentScaleX, 1.5f);
    EXPECT_FLOAT_EQ(view()->getContentScale().x, 1.5f);
    EXPECT_EQ(view()->getWindowMonitor(), 0);

    EXPECT_TRUE(view()->setFullscreenOn(0));
    EXPECT_FALSE(view()->setFullscreenOn(1)) << "no second monitor";
    testsupport::runFrames(3);
    EXPECT_EQ(view()->getFrameSize().x, 1024.0f);
    EXPECT_TRUE(view()->setFullscreen(false));
    testsupport::endEngine();
}
