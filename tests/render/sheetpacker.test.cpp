// The packer run on a folder of PNG files the test writes; its sheet loaded
// with SpriteSheet; every frame drawn from it against its own file drawn
// alone, at transforms that make the linear filter sample across the frames'
// edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/refptr.h"
#include "plenko/node/sprite.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texturecache.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Picture;
using testsupport::Rgba;

namespace {

struct Source {
    const char* name;
    int width;
    int height;
};

// Opaque to their edges, odd and even sides.
const Source kSources[] = {{"a.png", 17, 23}, {"b.png", 30, 12}, {"c.png", 9, 9}, {"d.png", 24, 31}};

Picture sourcePicture(const Source& source, int seed)
{
    Picture picture = testsupport::solidPicture(source.width, source.height, Rgba{});
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            picture.at(x, y) = Rgba{static_cast<unsigned char>(255 - x * 5), static_cast<unsigned char>(y * 8),
                                    static_cast<unsigned char>(seed * 70 + 20), 255};
    return picture;
}

// Runs the packer; its exit status, with what it wrote to standard error.
int pack(const std::string& arguments, std::string* errors = nullptr)
{
    const int status = std::system((std::string(PLENKO_SHEETPACKER) + " " + arguments + " 2> packer.err").c_str());
    if (errors)
        *errors = testsupport::readFile("packer.err");
    return status;
}

class SheetPackerTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(system("mkdir -p frames"), 0);
        int seed = 0;
        for (const Source& source : kSources)
            ASSERT_TRUE(testsupport::writePng(std::string("frames/") + source.name, sourcePicture(source, seed++)));
    }

    // The largest difference, over every frame and transform, between a
    // frame drawn from the sheet and its own file drawn alone.
    int largestDifferenceOfSheet(const std::string& json)
    {
        const RefPtr<SpriteSheet> sheet(SpriteSheet::create(json));
        EXPECT_TRUE(sheet->isLoaded()) << sheet->getError();
        struct Place {
            Vec2 position;
            float scale;
            float rotation;
        };
        // Whole pixels; half pixels (every corner between two texels);
        // magnified; turned.
        const Place places[] = {{Vec2(180, 320), 1.0f, 0.0f},
                                {Vec2(180.5f, 320.5f), 1.0f, 0.0f},
                                {Vec2(181.3f, 319.6f), 1.5f, 0.0f},
                                {Vec2(180, 320), 1.0f, 30.0f}};
        int largest = 0;
        for (const Source& source : kSources) {
            for (const Place& place : places) {
                Frame frames[2];
                for (int fromSheet = 0; fromSheet < 2; ++fromSheet) {
                    Sprite* sprite = fromSheet ? Sprite::createFromSheet(sheet.get(), source.name)
                                               : Sprite::create(std::string("frames/") + source.name);
                    sprite->setPosition(place.position);
                    sprite->setScale(place.scale);
                    sprite->setRotation(place.rotation);
                    scene->addChild(sprite);
                    frames[fromSheet] = drawFrame();
                    scene->removeAllChildren(true);
                }
                largest = std::max(largest, testsupport::largestColourDifference(frames[0], frames[1]));
            }
        }
        return largest;
    }

    testsupport::TempDir dir;
};

} // namespace

// A lone picture's texture clamps against a transparent border, so its rim
// blends with transparency; transparent padding gives a packed frame the
// same neighbours. Without padding a frame's rim blends with the next frame,
// and extrusion repeats the rim itself where the lone picture had nothing:
// differences of 70 to 240 levels. With padding, what remains is the
// renderer's rounding of the filter's weights, which falls differently for a
// frame's coordinates within a larger texture: at most 2 levels, and only
// where a magnified rim meets transparency.
TEST_F(SheetPackerTest, TransparentPaddingDrawsEveryFrameAsItsOwnFileDoes)
{
    struct Case {
        const char* options;
        bool identical;
    };
    const Case cases[] = {
        {"--padding 2", true},
        {"--padding 1", true},
        {"--padding 0", false},
        {"--extrude 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string errors;
        ASSERT_EQ(pack(std::string(c.options) + " frames out.png out.json", &errors), 0) << errors;
        // Each sheet is a new picture under the same name: let it be loaded.
        TextureCache::getInstance()->removeTexture2DByName("out.png");
        const int largest = largestDifferenceOfSheet("out.json");
        if (c.identical)
            EXPECT_LE(largest, 2);
        else
            EXPECT_GT(largest, 50);
    }
}

TEST_F(SheetPackerTest, WritesTheSameBytesForTheSameFolderWithFramesByName)
{
    ASSERT_EQ(system("mkdir -p one two"), 0);
    ASSERT_EQ(pack("--padding 2 --extrude 1 frames one/s.png one/s.json"), 0);
    ASSERT_EQ(pack("--extrude 1 --padding 2 frames two/s.png two/s.json"), 0);
    EXPECT_EQ(testsupport::readFile("one/s.png"), testsupport::readFile("two/s.png"));
    const std::string json = testsupport::readFile("one/s.json");
    EXPECT_EQ(json, testsupport::readFile("two/s.json"));
    EXPECT_LT(json.find("\"a.png\""), json.find("\"b.png\""));
    EXPECT_LT(json.find("\"c.png\""), json.find("\"d.png\""));
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("one/s.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    EXPECT_EQ(sheet->getFrameNames(), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png"}));
    for (const Source& source : kSources)
        EXPECT_EQ(Rect(Vec2(), sheet->getFrame(source.name)->sourceSize), Rect(0, 0, source.width, source.height));
}

TEST_F(SheetPackerTest, RefusesWhatItCannotPackWithOneLine)
{
    ASSERT_EQ(system("mkdir -p nothing broken && echo junk > broken/x.png"), 0);
    const char* const bad[] = {"nothing out.png out.json",         "missing out.png out.json",
                               "broken out.png out.json",          "--padding -1 frames out.png out.json",
                               "--rotate frames out.png out.json", "frames out.png"};
    for (const char* arguments : bad) {
        SCOPED_TRACE(arguments);
        std::string errors;
        EXPECT_NE(pack(arguments, &errors), 0);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}
