#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "engine.h"
#include "frame.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "png_reader.h"
#include "specialfiles.h"
#include "swappedframe.h"

using namespace plenko;

namespace {

// A 360 x 640 scene whose corners tell up from down and left from right: red
// at the top left, green at the bottom right, a blue disc in the middle, on
// dark grey, with the status text at the bottom left.
void showCornerScene()
{
    testsupport::startEngine();
    Director* director = Director::getInstance();
    director->setClearColor(Color4B(40, 40, 40, 255));
    director->setShowDisplayStatus(true);
    Scene* scene = new Scene;
    director->runWithScene(scene);
    DrawNode* shapes = DrawNode::create();
    shapes->drawRect(Vec2(0, 600), Vec2(40, 40), Color4B(255, 0, 0, 255));
    shapes->drawRect(Vec2(320, 0), Vec2(40, 40), Color4B(0, 255, 0, 255));
    shapes->drawCircle(Vec2(180, 320), 60, Color4B(0, 0, 255, 255));
    scene->addChild(shapes);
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

bool waitForLines(const testsupport::LogCapture& log, const std::string& part, int count)
{
    for (int i = 0; i < 400; ++i) {
        std::istringstream in(log.err());
        int found = 0;
        for (std::string line; std::getline(in, line);)
            found += line.find(part) != std::string::npos ? 1 : 0;
        if (found >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

int countLines(const std::string& text)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.empty() ? 0 : 1;
    return count;
}

// The names of the temporary files left in folder, space-separated.
std::string temporaryFiles(const std::string& folder)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            names += entry.path().filename().string() + " ";
    return names;
}

// Success when the file is an 8-bit RGB PNG holding exactly the frame's
// colours, the frame's top row first.
::testing::AssertionResult fileShowsFrame(const std::string& path, const testsupport::Frame& frame)
{
    testsupport::PngFile png;
    if (!testsupport::readPng(path, png))
        return ::testing::AssertionFailure() << path << " is not a readable PNG";
    if (png.bitDepth != 8 || png.colourType != PNG_COLOR_TYPE_RGB)
        return ::testing::AssertionFailure() << "bit depth " << png.bitDepth << ", colour type " << png.colourType;
    if (png.picture.width != frame.width || png.picture.height != frame.height)
        return ::testing::AssertionFailure() << png.picture.width << " x " << png.picture.height << ", frame "
                                             << frame.width << " x " << frame.height;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const testsupport::Rgba& p = png.picture.at(x, frame.height - 1 - y);
            if (p.r != frame.channel(x, y, 0) || p.g != frame.channel(x, y, 1) || p.b != frame.channel(x, y, 2))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << " from the bottom) is " << int(p.r) << "," << int(p.g) << ","
                       << int(p.b) << " in the file, " << int(frame.channel(x, y, 0)) << ","
                       << int(frame.channel(x, y, 1)) << "," << int(frame.channel(x, y, 2)) << " in the frame";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Two requests before one frame both get that frame; the relative path is
// taken from the working directory when the game asked.
TEST(Screenshot, TheFileHoldsTheFrameAsShownStatusTextAndOrientationIncluded)
{
    testsupport::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("shots").c_str(), 0755), 0);
    showCornerScene();
    testsupport::runFrame();
    Director::getInstance()->saveScreenshot("first.png");
    Director::getInstance()->saveScreenshot(dir.file("shots/second.png"));
    ASSERT_EQ(chdir(dir.file("elsewhere").c_str()), 0);
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const testsupport::Frame shown = testsupport::lastSwappedFrame();
    ASSERT_TRUE(shown.captured());
    // The next frame differs, and must not end up in the files.
    Director::getInstance()->setClearColor(Color4B(200, 200, 0, 255));
    testsupport::runFrame();

    ASSERT_TRUE(waitForFile(dir.file("first.png")));
    ASSERT_TRUE(waitForFile(dir.file("shots/second.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere/first.png")));
    EXPECT_TRUE(fileShowsFrame(dir.file("first.png"), shown));
    EXPECT_TRUE(fileShowsFrame(dir.file("shots/second.png"), shown));

    // What the comparison rests on: the frame has its corners and its
    // status text where they belong.
    EXPECT_EQ(shown.width, 360);
    EXPECT_EQ(shown.height, 640);
    EXPECT_TRUE(testsupport::colourNear(shown, 5, 634, 255, 0, 0, 8));
    EXPECT_TRUE(testsupport::colourNear(shown, 354, 5, 0, 255, 0, 8));
    EXPECT_TRUE(testsupport::colourNear(shown, 180, 320, 0, 0, 255, 8));
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            white += shown.channel(x, y, 0) > 200 && shown.channel(x, y, 1) > 200 && shown.channel(x, y, 2) > 200;
    EXPECT_GT(white, 50);
    EXPECT_EQ(temporaryFiles(dir.path()), "");
    EXPECT_EQ(temporaryFiles(dir.file("shots")), "");
}

TEST(Screenshot, AnUnwritablePathGivesOneWarningAndTheGameGoesOn)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain.txt"), "not a folder"));
    ASSERT_EQ(mkdir(dir.file("adir").c_str(), 0755), 0);
    // Under /tmp itself, so that the user the test becomes can enter it.
    char pattern[] = "/tmp/plenko-screenshot-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string readOnly = pattern;
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);

    struct Case {
        std::string path;
        std::string reason;
        bool dropRoot;
    };
    const Case cases[] = {
        {dir.file("missing/shot.png"), "No such file or directory", false},
        {dir.file("plain.txt/shot.png"), "Not a directory", false},
        {dir.file("adir"), "not a regular file", false},
        {readOnly + "/shot.png", "Permission denied", true},
    };
    showCornerScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::LogCapture log;
        // Root writes anywhere: for the read-only folder the process acts
        // as nobody while the picture is written (every thread's rights).
        const bool asNobody = c.dropRoot && geteuid() == 0;
        if (asNobody) {
            ASSERT_EQ(seteuid(65534), 0);
        }
        Director::getInstance()->saveScreenshot(c.path);
        testsupport::runFrame();
        const bool logged = waitForLines(log, c.path, 1);
        if (asNobody) {
            ASSERT_EQ(seteuid(0), 0);
        }
        ASSERT_TRUE(logged) << log.err();
        EXPECT_EQ(countLines(log.err()), 1) << log.err();
        EXPECT_NE(log.err().find(c.reason), std::string::npos) << log.err();
        EXPECT_EQ(log.out(), "");

        testsupport::lastSwappedFrame() = {};
        testsupport::runFrame();
        ASSERT_TRUE(testsupport::lastSwappedFrame().captured());
        EXPECT_TRUE(testsupport::colourNear(testsupport::lastSwappedFrame(), 5, 634, 255, 0, 0, 8));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("adir")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("adir")));
    EXPECT_TRUE(std::filesystem::is_empty(readOnly));
    std::filesystem::remove(readOnly);
    EXPECT_EQ(temporaryFiles(dir.path()), "");
}

// A screenshot is a file renamed into place: in place of a device node (one
// of the test's own), a FIFO or a folder it is refused, and the node stays.
TEST(Screenshot, APathNamingWhatIsNotARegularFileIsRefusedAndTheNodeStays)
{
    testsupport::TempDir dir;
    showCornerScene();
    for (testsupport::SpecialFile kind : testsupport::nodesNotToReplace()) {
        SCOPED_TRACE(testsupport::describe(kind));
        const std::string path = dir.file("node.png");
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, path));
        const unsigned int type = testsupport::fileType(path);
        testsupport::LogCapture log;
        Director::getInstance()->saveScreenshot(path);
        testsupport::runFrame();
        ASSERT_TRUE(waitForLines(log, path, 1)) << log.err();
        EXPECT_EQ(log.err(), "Screenshot not saved to \"" + path + "\": not a regular file\n");
        EXPECT_EQ(testsupport::fileType(path), type);
        EXPECT_EQ(temporaryFiles(dir.path()), "");
        std::filesystem::remove(path);
    }
}

// The end joins the writer: a picture still being written when the game
// ends is whole afterwards; one asked for with no frame after it is not
// made, and says so.
TEST(Screenshot, TheEngineEndsOnlyAfterThePictureIsWritten)
{
    testsupport::TempDir dir;
    showCornerScene();
    // Enough pictures of one frame that the writer is still at them when
    // the end begins.
    constexpr int kPictures = 40;
    for (int i = 0; i < kPictures; ++i)
        Director::getInstance()->saveScreenshot("last" + std::to_string(i) + ".png");
    testsupport::lastSwappedFrame() = {};
    testsupport::runFrame();
    const testsupport::Frame shown = testsupport::lastSwappedFrame();
    ASSERT_TRUE(shown.captured());
    Director::getInstance()->saveScreenshot("never.png");
    testsupport::LogCapture log;
    testsupport::endEngine();

    for (int i = 0; i < kPictures; ++i)
        EXPECT_TRUE(fileShowsFrame(dir.file("last" + std::to_string(i) + ".png"), shown)) << i;
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
    EXPECT_NE(log.err().find("\"never.png\""), std::string::npos) << log.err();
}
