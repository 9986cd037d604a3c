#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/scheduler.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "render_files.h"
#include "specialfiles.h"

using namespace plenko;

namespace {

std::string png(int width, int height, std::uint32_t rgba)
{
    return renderfiles::rgbaPngBytes(width, height, [rgba](int, int) { return rgba; });
}

// Packed as 0xRRGGBBAA; the last byte is a full alpha, so blending does not alter the colours that
// are compared.
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kGreen = 0x00ff00ffu;

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search goes on behind each match, so matches do not overlap. part must not be empty, or
    // the position would never advance.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// inotify descriptors this process holds, from /proc/self/fd.
int inotifyDescriptors()
{
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return -1;
    while (dirent* entry = readdir(fds)) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink adds no terminator, so the buffer is zeroed and one byte is held back. It fails
        // on the entries "." and "..", which are thereby skipped.
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target) == "anon_inode:inotify")
            ++count;
    }
    closedir(fds);
    return count;
}

// A window with one picture sprite, 8 x 8 red at first, drawn 4 times as
// large at (100, 100) around its centre.
class LiveReloadTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // its picture.
        ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kRed)));
    }

    // Not part of SetUp, because some tests load first and watch later, or need watching to be
    // off.
    void watch() { Director::getInstance()->setWatchResources(true); }

    // At scale 4 the 8 x 8 picture covers 32 x 32 pixels, from 84 to 116 on both axes; the sample
    // points in the tests are worked out from this.
    Sprite* show(const std::string& file)
    {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(Vec2(100, 100));
        sprite->setScale(4);
        scene->addChild(sprite);
        return sprite;
    }

    // Whether the pixel at the sprite's centre is (r, g, b) within at most
    // two frames.
    bool centreBecomes(int r, int g, int b, int x = 100, int y = 100)
    {
        // Draws at least one frame, and stops as soon as the colour matches, so a caller cannot
        // rely on two having passed.
        for (int frame = 0; frame < 2; ++frame) {
            if (colourNear(drawFrame(), x, y, r, g, b, 8))
                return true;
        }
        return false;
    }

    testsupport::TempDir dir;
};

TEST_F(LiveReloadTest, RewrittenPictureShowsWithinTwoFramesInTheSameTexture)
{
    watch();
    Sprite* sprite = show("a.png");
    // Kept to show below that the reload fills the same texture object, which other holders of the
    // pointer depend on.
    Texture2D* texture = sprite->getTexture2D();
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    testsupport::LogCapture log;
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kBlue)));
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    EXPECT_EQ(sprite->getTexture2D(), texture);
    EXPECT_EQ(texture->getReloadCount(), 1u);
    EXPECT_EQ(countOf(log.err(), "[ResourceWatch]: reloaded"), 1) << log.err();
}

TEST_F(LiveReloadTest, PicturesLoadedBeforeTheWatchAreWatchedToo)
{
    show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    // Watching starts after the picture is loaded and drawn, so files already in use have to be
    // added at this point.
    watch();
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kGreen)));
    EXPECT_TRUE(centreBecomes(0, 255, 0));
}

TEST_F(LiveReloadTest, OtherSizeChangesWholeSpritesAndCutsRegions)
{
    watch();
    Sprite* whole = show("a.png");
    // Covers rows 2 to 5 of the picture. The next version is only 4 rows high, so the rectangle
    // reaches past its end.
    Sprite* region = Sprite::create("a.png", Rect(2, 2, 4, 4));
    scene->addChild(region);
    drawFrame();
    ASSERT_TRUE(testsupport::writeFile("a.png", png(16, 4, kBlue)));
    drawFrame();
    EXPECT_EQ(whole->getContentSize().x, 16);
    EXPECT_EQ(whole->getContentSize().y, 4);
    // Cut to the picture: rows 2 and 3 are all that is left of it.
    EXPECT_EQ(region->getTextureRect().height, 2);
    EXPECT_EQ(region->getContentSize().x, 4);
    EXPECT_EQ(region->getContentSize().y, 2);
    // The whole sprite spans 64 x 16 pixels now: blue inside, black just
    // outside its old height.
    const testsupport::Frame frame = drawFrame();
    // x = 72 was outside the old sprite (84 to 116) but is inside the new one (68 to 132). y = 112
    // was inside and is now outside, as the new height spans 92 to 108.
    EXPECT_TRUE(colourNear(frame, 100 - 28, 100, 0, 0, 255, 8));
    EXPECT_TRUE(colourNear(frame, 100, 100 + 12, 0, 0, 0, 8));

    // The region as asked comes back once the picture is large enough.
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kGreen)));
    drawFrame();
    EXPECT_EQ(region->getContentSize().y, 4);
    EXPECT_EQ(whole->getContentSize().x, 8);
}

// Nothing asks the sprites anything after the reload: the frames' pixels
// alone show that the cut region and the sheet's new frame were taken.
TEST_F(LiveReloadTest, SpritesCutFromAPictureDrawItsNewContentsWithoutBeingAsked)
{
    ASSERT_TRUE(testsupport::writeFile(
        "sheet.png", renderfiles::rgbaPngBytes(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; })));
    ASSERT_TRUE(testsupport::writeFile(
        "sheet.json",
        R"({"frames": {"f": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}}, "meta": {"image": "sheet.png"}})"));
    watch();
    // A 4 x 4 region drawn 16 x 16 around (100, 100), and the sheet's frame
    // drawn 32 x 32 around (200, 100).
    Sprite* region = Sprite::create("a.png", Rect(2, 2, 4, 4));
    region->setPosition(Vec2(100, 100));
    region->setScale(4);
    scene->addChild(region);
    Sprite* framed = Sprite::createFromSheet(SpriteSheet::create("sheet.json"), "f");
    framed->setPosition(Vec2(200, 100));
    framed->setScale(4);
    scene->addChild(framed);
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    ASSERT_TRUE(centreBecomes(255, 0, 0, 200, 100));

    // The picture loses all but two of the region's rows (16 x 4): the
    // region is cut to 4 x 2, drawn 16 x 8. The sheet's picture turns green.
    ASSERT_TRUE(testsupport::writeFile("a.png", png(16, 4, kBlue)));
    ASSERT_TRUE(testsupport::writeFile("sheet.png", png(16, 8, kGreen)));
    ASSERT_TRUE(centreBecomes(0, 0, 255));
    ASSERT_TRUE(centreBecomes(0, 255, 0, 200, 100));
    const testsupport::Frame frame = drawFrame();
    EXPECT_TRUE(colourNear(frame, 100, 100 + 3, 0, 0, 255, 8));
    EXPECT_TRUE(colourNear(frame, 100, 100 + 6, 0, 0, 0, 8));
    EXPECT_TRUE(colourNear(frame, 100, 100 - 6, 0, 0, 0, 8));
    EXPECT_TRUE(colourNear(frame, 200 + 10, 100 + 10, 0, 255, 0, 8));
}

TEST_F(LiveReloadTest, TruncatedWriteKeepsTheOldPictureWithOneLineAndTheNextGoodWriteIsTaken)
{
    watch();
    show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    const std::string blue = png(8, 8, kBlue);
    {
        testsupport::LogCapture log;
        ASSERT_TRUE(testsupport::writeFile("a.png", blue.substr(0, blue.size() / 2)));
        drawFrame();
        // The frame before this one gives the reload its chance; this one shows that the red
        // picture is still in place.
        EXPECT_TRUE(colourNear(drawFrame(), 100, 100, 255, 0, 0, 8));
        // One line break in all, so the file name and the phrase checked next must be in the same
        // line.
        EXPECT_EQ(countOf(log.err(), "\n"), 1) << log.err();
        EXPECT_EQ(countOf(log.err(), "a.png"), 1) << log.err();
        EXPECT_EQ(countOf(log.err(), "the old picture stays"), 1) << log.err();
    }
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kGreen)));
    EXPECT_TRUE(centreBecomes(0, 255, 0));
}

TEST_F(LiveReloadTest, WriteInStepsAcrossFramesIsTakenOnceWhole)
{
    watch();
    Sprite* sprite = show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    testsupport::LogCapture log;
    const std::string blue = png(8, 8, kBlue);
    // Opened directly to keep the file open between the two writes. O_TRUNC empties it at once, so
    // for a while the name refers to an incomplete picture.
    const int fd = open("a.png", O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    const std::size_t half = blue.size() / 2;
    ASSERT_EQ(write(fd, blue.data(), half), static_cast<ssize_t>(half));
    // The pauses and frames give a reload time to happen too early; red must stay while the file
    // is half written and still open.
    for (int frame = 0; frame < 3; ++frame) {
        usleep(20000);
        EXPECT_TRUE(colourNear(drawFrame(), 100, 100, 255, 0, 0, 8));
    }
    ASSERT_EQ(write(fd, blue.data() + half, blue.size() - half), static_cast<ssize_t>(blue.size() - half));
    close(fd);
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    // Further frames would bring out a second reload of the same write.
    testsupport::runFrames(3);
    EXPECT_EQ(sprite->getTexture2D()->getReloadCount(), 1u);
    EXPECT_EQ(countOf(log.err(), "[ResourceWatch]: reloaded"), 1) << log.err();
    EXPECT_EQ(countOf(log.err(), "Warning"), 0) << log.err();
}

TEST_F(LiveReloadTest, ReplaceByRenameIsTakenOnce)
{
    watch();
    Sprite* sprite = show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    testsupport::LogCapture log;
    // Two writes of the new file before its rename: neither is the watched
    // name, so only the rename counts.
    ASSERT_TRUE(testsupport::writeFile("a.png.part", png(8, 8, kGreen)));
    ASSERT_TRUE(testsupport::writeFile("a.png.part", png(8, 8, kBlue)));
    // The rename puts a different file under the old name, so a watch tied to the original file
    // alone would miss it.
    ASSERT_EQ(std::rename("a.png.part", "a.png"), 0);
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    testsupport::runFrames(3);
    EXPECT_EQ(sprite->getTexture2D()->getReloadCount(), 1u);
    EXPECT_EQ(countOf(log.err(), "[ResourceWatch]: reloaded"), 1) << log.err();
}

// A watched picture replaced by a device link, a FIFO or a folder, renamed
// onto its name or made in its place: the reload refuses it at once without
// reading or waiting, with one line, and the old picture stays.
TEST_F(LiveReloadTest, APictureReplacedByWhatIsNotARegularFileIsRefusedAndTheOldOneStays)
{
    watch();
    show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    for (bool renamed : {true, false}) {
        for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
            SCOPED_TRACE(std::string(testsupport::describe(kind)) +
                         (renamed ? " renamed onto it" : " made in its place"));
            ASSERT_EQ(unlink("a.png"), 0);
            if (renamed) {
                ASSERT_TRUE(testsupport::makeSpecialFile(kind, "incoming"));
                ASSERT_EQ(std::rename("incoming", "a.png"), 0);
            } else {
                ASSERT_TRUE(testsupport::makeSpecialFile(kind, "a.png"));
            }
            testsupport::LogCapture log;
            {
                const testsupport::LoadGuard guard("reloading a.png");
                drawFrame();
                EXPECT_TRUE(colourNear(drawFrame(), 100, 100, 255, 0, 0, 8));
                EXPECT_LT(guard.elapsed().count(), 1000);
            }
            EXPECT_EQ(log.err(), "[TextureCache]: a.png changed but does not load (not a regular file): the old "
                                 "picture stays\n");
            // Back to a picture: the game runs on and takes it.
            std::filesystem::remove("a.png");
            ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kRed)));
            ASSERT_TRUE(centreBecomes(255, 0, 0));
        }
    }
}

// Events lost to a full queue: the rewrite of the picture among them is found
// by looking at every watched file.
TEST_F(LiveReloadTest, APictureRewrittenWhileTheEventQueueOverflowsIsTakenAllTheSame)
{
    int queueLength = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queueLength;
    watch();
    Sprite* sprite = show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    testsupport::LogCapture log;
    // Each new file makes two events (its creation and its close); the same
    // event twice in a row would count once.
    for (int i = 0; i < queueLength / 2 + 100; ++i)
        ASSERT_TRUE(testsupport::writeFile("flood-" + std::to_string(i), ""));
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kBlue)));
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    EXPECT_EQ(sprite->getTexture2D()->getReloadCount(), 1u);
    EXPECT_EQ(countOf(log.err(), "queue of file events overflowed"), 1) << log.err();
    testsupport::runFrames(3);
    EXPECT_EQ(sprite->getTexture2D()->getReloadCount(), 1u);
}

TEST_F(LiveReloadTest, PictureInAnAtlasPageStaysThereOrLeavesWhenItNoLongerFits)
{
    // Switched on before the sprite is created, so that its picture is loaded into a page.
    TextureCache::getInstance()->setAtlasEnabled(true);
    watch();
    Sprite* sprite = show("a.png");
    ASSERT_TRUE(sprite->getTexture2D()->isInAtlas());
    // Another picture after it in the page: its pixels must survive.
    ASSERT_TRUE(testsupport::writeFile("b.png", png(8, 8, kGreen)));
    Sprite* other = show("b.png");
    other->setPosition(Vec2(200, 100));
    ASSERT_TRUE(centreBecomes(255, 0, 0));

    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kBlue)));
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    EXPECT_TRUE(sprite->getTexture2D()->isInAtlas());

    // The slot in the page was made for 8 x 8 pixels, so 12 x 12 has to move to a texture of its
    // own.
    ASSERT_TRUE(testsupport::writeFile("a.png", png(12, 12, kRed)));
    EXPECT_TRUE(centreBecomes(255, 0, 0));
    EXPECT_FALSE(sprite->getTexture2D()->isInAtlas());
    EXPECT_EQ(sprite->getContentSize().x, 12);
    const testsupport::Frame frame = drawFrame();
    // 12 * 4 = 48 pixels span 76 to 124, so x = 118 lies beyond the old edge at 116. The second
    // check shows that the neighbour kept its pixels.
    EXPECT_TRUE(colourNear(frame, 100 + 18, 100, 255, 0, 0, 8));
    EXPECT_TRUE(colourNear(frame, 200, 100, 0, 255, 0, 8));
}

TEST_F(LiveReloadTest, SheetSpritesTakeTheNewFrameOfTheirName)
{
    // Left half red, right half blue; the frame moves from one to the other.
    ASSERT_TRUE(testsupport::writeFile(
        "sheet.png", renderfiles::rgbaPngBytes(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; })));
    // Also serves as the format string: %d is the frame's x, first 0 for the red half and later 8
    // for the blue one.
    const std::string json = R"({"frames": {"f": {"frame": {"x": %d, "y": 0, "w": 8, "h": 8}}},
                                 "meta": {"image": "sheet.png"}})";
    char text[256];
    std::snprintf(text, sizeof text, json.c_str(), 0);
    ASSERT_TRUE(testsupport::writeFile("sheet.json", text));
    watch();
    SpriteSheet* sheet = SpriteSheet::create("sheet.json");
    Sprite* sprite = Sprite::createFromSheet(sheet, "f");
    sprite->setPosition(Vec2(100, 100));
    sprite->setScale(4);
    scene->addChild(sprite);
    ASSERT_TRUE(centreBecomes(255, 0, 0));

    std::snprintf(text, sizeof text, json.c_str(), 8);
    ASSERT_TRUE(testsupport::writeFile("sheet.json", text));
    EXPECT_TRUE(centreBecomes(0, 0, 255));

    // Bad JSON: the frame stays, with one line naming the file.
    testsupport::LogCapture log;
    // Cut off after the first key, so it cannot be parsed; the frame at x = 8 must go on showing
    // blue.
    ASSERT_TRUE(testsupport::writeFile("sheet.json", "{\"frames\": "));
    EXPECT_TRUE(centreBecomes(0, 0, 255));
    EXPECT_EQ(countOf(log.err(), "sheet.json"), 1) << log.err();

    // The picture changing reloads the frames against it.
    ASSERT_TRUE(testsupport::writeFile("sheet.json", text));
    ASSERT_TRUE(testsupport::writeFile("sheet.png", png(16, 8, kGreen)));
    EXPECT_TRUE(centreBecomes(0, 255, 0));
}

// A label "Wim" in label.ttf, a sans font at first, with the watch on.
class LiveReloadFontTest : public LiveReloadTest {
protected:
    void SetUp() override
    {
        LiveReloadTest::SetUp();
        const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
        sans = testsupport::readFile(fonts + "DejaVuSans.ttf");
        serif = testsupport::readFile(fonts + "DejaVuSerif-Bold.ttf");
        if (sans.empty() || serif.empty())
            GTEST_SKIP() << "the DejaVu fonts are not installed";
        ASSERT_TRUE(testsupport::writeFile("label.ttf", sans));
        watch();
        label = Text::create("Wim", "label.ttf");
        label->setPosition(Vec2(60, 300));
        scene->addChild(label);
    }

    std::string sans;
    std::string serif;
    Text* label = nullptr;
};

TEST_F(LiveReloadFontTest, RewrittenFontChangesALabel)
{
    const testsupport::Frame before = drawFrame();
    ASSERT_TRUE(testsupport::writeFile("label.ttf", serif));
    drawFrame();
    const testsupport::Frame after = drawFrame();
    EXPECT_NE(before.pixels, after.pixels);

    // A font cut short keeps the label as it was, and the font in use still
    // renders characters it has not rendered yet: it does not read the file
    // that was cut.
    testsupport::LogCapture log;
    ASSERT_TRUE(testsupport::writeFile("label.ttf", sans.substr(0, 100)));
    drawFrame();
    EXPECT_EQ(drawFrame().pixels, after.pixels);
    EXPECT_EQ(countOf(log.err(), "label.ttf"), 1) << log.err();
    label->setString("Wim QXZ@&");
    const testsupport::Frame longer = drawFrame();
    int ink = 0;
    for (int x = 0; x < 360; ++x)
        ink += longer.channel(x, 300, 0) > 128 ? 1 : 0;
    EXPECT_GT(ink, 10);
}

// The game's updates run between the reload and the drawing: in the frame
// that first shows the new font, they already measure the label in it.
TEST_F(LiveReloadFontTest, ALabelMeasuresInItsReloadedFontBeforeItIsDrawn)
{
    std::vector<float> measured;
    Director::getInstance()->getScheduler()->addSchedule([&] { measured.push_back(label->getContentSize().x); }, 0.0f,
                                                         1000, 1);
    const testsupport::Frame before = drawFrame();
    const float sansWidth = label->getContentSize().x;
    ASSERT_TRUE(testsupport::writeFile("label.ttf", serif));
    int changedAt = -1;
    for (int frame = 0; frame < 3 && changedAt < 0; ++frame) {
        if (drawFrame().pixels != before.pixels)
            changedAt = static_cast<int>(measured.size()) - 1;
    }
    ASSERT_GE(changedAt, 0);
    const float serifWidth = label->getContentSize().x;
    ASSERT_NE(serifWidth, sansWidth);
    EXPECT_EQ(measured[static_cast<std::size_t>(changedAt)], serifWidth);
}

TEST_F(LiveReloadTest, OffByDefaultNoWatchIsMade)
{
    EXPECT_FALSE(Director::getInstance()->isWatchingResources());
    // The tests compare with this count instead of 0, as the process may already hold such
    // descriptors for other reasons.
    const int before = inotifyDescriptors();
    show("a.png");
    ASSERT_TRUE(centreBecomes(255, 0, 0));
    ASSERT_TRUE(testsupport::writeFile("a.png", png(8, 8, kBlue)));
    testsupport::runFrames(3);
    EXPECT_TRUE(colourNear(drawFrame(), 100, 100, 255, 0, 0, 8));
    EXPECT_EQ(inotifyDescriptors(), before);

    watch();
    // Watching takes exactly one descriptor, and turning it off must close that one again.
    EXPECT_EQ(inotifyDescriptors(), before + 1);
    Director::getInstance()->setWatchResources(false);
    EXPECT_EQ(inotifyDescriptors(), before);
}

} // namespace
