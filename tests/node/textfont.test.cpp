#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "access/text_access.h"
#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/scene.h"
#include "plenko/node/text.h"
#include "specialfiles.h"

using namespace plenko;

using testsupport::Frame;

namespace {

using Access = PlenkoTestAccess<Text>;

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Left and right edge of the lit pixels, or (-1, -1) when nothing is lit.
std::pair<int, int> litColumns(const Frame& frame)
{
    int left = -1;
    int right = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.channel(x, y, 0) | frame.channel(x, y, 1) | frame.channel(x, y, 2)) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

int countLines(const std::string& text, const std::string& part)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Labels in a folder with the default font "3.ttf" (a copy of the system's).
class TextFontTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), testsupport::readFile(kSans)));
        EngineTest::SetUp();
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(TextFontTest, ContentSizeIsKnownBeforeAnyDrawAndIsWhatTheDrawUses)
{
    Text* label = Text::create("Score 134");
    label->setPosition(180, 320);

    testsupport::LogCapture lines;
    const Vec2 size = label->getContentSize();
    EXPECT_GT(size.x, 100.0f);
    EXPECT_EQ(size.y, 30.0f);
    EXPECT_EQ(label->getContentSize().x, size.x) << "asking again changes nothing";

    // The draw lays out with exactly these numbers and builds no glyphs again.
    scene->addChild(label);
    const Frame frame = drawFrame();
    EXPECT_EQ(countLines(lines.out(), " char "), 9);
    EXPECT_EQ(Access::size(label).x, size.x);
    const auto [left, right] = litColumns(frame);
    EXPECT_NEAR(left, 180 - size.x / 2, 2.0f);
    EXPECT_NEAR(right + 1, 180 + size.x / 2, 2.0f);

    // Changes show at once, before the next draw.
    label->setFontSize(60);
    const Vec2 doubled = label->getContentSize();
    EXPECT_EQ(doubled.y, 60.0f);
    EXPECT_NEAR(doubled.x, 2 * size.x, 0.1f * size.x);
    label->setString("");
    EXPECT_EQ(label->getContentSize().x, 0.0f) << "an empty line has no width, not minus one gap";
    EXPECT_EQ(label->getContentSize().y, 60.0f);
}

TEST_F(TextFontTest, ALabelsOwnFontIsOpenedOncePerPathAndShared)
{
    Text* sans = Text::create("iiii");
    sans->setPosition(180, 100);
    scene->addChild(sans);
    EXPECT_EQ(sans->getFontFile(), "");
    const float sansWidth = sans->getContentSize().x;

    Text* mono[3];
    for (Text*& label : mono) {
        label = Text::create("iiii");
        label->setFontFile(kMono);
        label->setPosition(180, 320);
        scene->addChild(label);
    }
    EXPECT_EQ(mono[0]->getFontFile(), kMono);
    // Monospaced i's are as wide as any letter: far wider than in the default font.
    EXPECT_GT(mono[0]->getContentSize().x, sansWidth * 1.5f);
    EXPECT_EQ(mono[1]->getContentSize().x, mono[0]->getContentSize().x);
    EXPECT_NE(litColumns(drawFrame()).first, -1);
    // One face for the path: the three labels share the image of their
    // "i" (images are kept per face), beside the default font's.
    EXPECT_EQ(GlyphCache::getImageCount(), 2u);

    // Back to the default font.
    mono[0]->setFontFile("");
    EXPECT_EQ(mono[0]->getContentSize().x, sansWidth);
}

TEST_F(TextFontTest, AFontThatCannotBeOpenedIsNamedOnceAndItsLabelsDrawNothing)
{
    ASSERT_TRUE(testsupport::writeFile(dir.file("broken.ttf"), "not a font"));
    for (const char* path : {"fonts/missing.ttf", "broken.ttf"}) {
        SCOPED_TRACE(path);
        testsupport::LogCapture lines;
        Text* first = Text::create("Hello");
        first->setFontFile(path);
        Text* second = Text::create("Hello", path);
        for (Text* label : {first, second}) {
            label->setPosition(180, 320);
            scene->addChild(label);
            EXPECT_EQ(label->getContentSize().x, 0.0f);
        }
        const Frame frame = drawFrame();
        const std::string log = lines.err();
        EXPECT_EQ(countLines(log, ""), 1) << log;
        EXPECT_EQ(countLines(log, path), 1) << log;
        EXPECT_EQ(litColumns(frame).first, -1);
        scene->removeAllChildren(true);
    }
}

// A font path that leads to a device, a FIFO or a folder is refused by what
// it is, at once, without copying the device into memory or waiting on the
// FIFO.
TEST_F(TextFontTest, AFontThatIsNotARegularFileIsRefusedAtOnceWithOneLine)
{
    for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
        SCOPED_TRACE(testsupport::describe(kind));
        const std::string path = "special-" + std::to_string(int(kind)) + ".ttf";
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, path));
        testsupport::LogCapture lines;
        const testsupport::LoadGuard guard("opening the font " + path);
        Text* label = Text::create("Hello", path);
        EXPECT_EQ(label->getContentSize().x, 0.0f);
        EXPECT_LT(guard.elapsed().count(), 1000);
        EXPECT_EQ(lines.err(),
                  "Text: cannot open the font \"" + path + "\" (not a regular file); labels in it draw nothing\n");
    }
}

TEST(TextOwnFont, ALabelInItsOwnFontNeedsNoDefaultFont)
{
    // No "3.ttf" anywhere the engine looks: only labels of the default font
    // would end the run.
    testsupport::TempDir dir;
    testsupport::startEngine();
    ASSERT_FALSE(std::filesystem::exists("3.ttf"));
    Text* label = Text::create("Own font", kSans);
    EXPECT_GT(label->getContentSize().x, 50.0f);
    testsupport::drainPool();
}
