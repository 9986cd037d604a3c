// A sprite of a region of a picture against a sprite of a picture that holds
// only that region, both drawn and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/node/sprite.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Picture;
using testsupport::Rgba;

namespace {

// Every pixel its own colour, so a region shifted by one pixel shows.
Picture patternPicture(int width, int height)
{
    Picture picture = testsupport::solidPicture(width, height, Rgba{0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = Rgba{static_cast<unsigned char>(x * 7 + 20), static_cast<unsigned char>(y * 11 + 5),
                                    static_cast<unsigned char>((x * y * 13) % 256), 255};
    return picture;
}

// The pixels of region (left, top, width, height; y down) as a picture.
Picture crop(const Picture& from, int left, int top, int width, int height)
{
    Picture part = testsupport::solidPicture(width, height, Rgba{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.at(x, y) = from.at(left + x, top + y);
    return part;
}

// The largest difference of any colour channel between two frames.
class SpriteRegionTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        picture = patternPicture(64, 48);
        ASSERT_TRUE(testsupport::writePng("sheet.png", picture));
        ASSERT_TRUE(testsupport::writePng("part.png", crop(picture, 10, 6, 20, 14)));
        ASSERT_TRUE(testsupport::writeBmp("sheet.bmp", crop(picture, 0, 0, 64, 32)));
        ASSERT_TRUE(testsupport::writeBmp("part.bmp", crop(picture, 8, 4, 16, 16)));
    }

    // Draws sprite alone at the middle of the window and takes it away again.
    Frame drawAlone(Sprite* sprite)
    {
        scene->addChild(sprite);
        const Frame frame = drawFrame();
        scene->removeAllChildren(true);
        return frame;
    }

    testsupport::TempDir dir;
    Picture picture;
};

} // namespace

TEST_F(SpriteRegionTest, DrawsThePixelsOfAPictureHoldingOnlyThatRegion)
{
    struct Case {
        const char* what;
        bool flipX;
        bool flipY;
        Color3B tint;
        float opacity;
    };
    const Case cases[] = {
        {"plain", false, false, Color3B(255, 255, 255), 1.0f},
        {"flipped left-right", true, false, Color3B(255, 255, 255), 1.0f},
        {"flipped top-bottom", false, true, Color3B(255, 255, 255), 1.0f},
        {"both flips, tinted, half transparent", true, true, Color3B(200, 90, 255), 0.5f},
    };
    const Frame empty = drawFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frames[2];
        for (int region = 0; region < 2; ++region) {
            Sprite* sprite = region ? Sprite::create("sheet.png", Rect(10, 6, 20, 14)) : Sprite::create("part.png");
            EXPECT_EQ(Rect(Vec2(), sprite->getContentSize()), Rect(0, 0, 20, 14));
            sprite->setPosition(180, 320);
            sprite->setFlipX(c.flipX);
            sprite->setFlipY(c.flipY);
            sprite->setColor(c.tint);
            sprite->setOpacity(c.opacity);
            frames[region] = drawAlone(sprite);
        }
        EXPECT_NE(testsupport::largestColourDifference(frames[0], empty), 0) << "the lone picture drew nothing";
        // Every pixel samples one texel's centre; the region's coordinates
        // within the larger texture may still round the filter's weights a
        // level apart once tinted. A region one pixel off differs by 5 or more.
        EXPECT_LE(testsupport::largestColourDifference(frames[0], frames[1]), 1);
    }
}

TEST_F(SpriteRegionTest, ARegionOfABottomUpPictureIsUprightToo)
{
    Sprite* part = Sprite::create("part.bmp");
    part->setPosition(180, 320);
    const Frame alone = drawAlone(part);
    Sprite* region = Sprite::create("sheet.bmp", Rect(8, 4, 16, 16));
    region->setPosition(180, 320);
    EXPECT_EQ(testsupport::largestColourDifference(alone, drawAlone(region)), 0);
}

TEST_F(SpriteRegionTest, AnswersItsRegionAndTheWholePictureByDefault)
{
    Sprite* sprite = Sprite::create("sheet.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 64, 48));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    sprite->setTextureRect(Rect(4, 8, 30, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 8, 30, 20));
    EXPECT_EQ(Rect(Vec2(), sprite->getContentSize()), Rect(0, 0, 30, 20));
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentRect(), Rect(-15, -10, 30, 20));
    // A new texture is shown whole.
    sprite->setTexture2D(Sprite::create("part.png")->getTexture2D());
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 20, 14));
    EXPECT_EQ(Rect(Vec2(), sprite->getContentSize()), Rect(0, 0, 20, 14));
}

TEST_F(SpriteRegionTest, ARegionNotInsideThePictureIsOneLineAndNoPixels)
{
    const Frame empty = drawFrame();
    const Rect outside[] = {Rect(50, 0, 20, 10), Rect(-1, 0, 10, 10), Rect(0, 40, 10, 9), Rect(0, 0, 0, 10),
                            Rect(0, 0, 65, 48)};
    for (const Rect& region : outside) {
        SCOPED_TRACE(testing::Message() << region.x << ", " << region.y << ", " << region.width << " x "
                                        << region.height);
        testsupport::LogCapture log;
        Sprite* sprite = Sprite::create("sheet.png", region);
        sprite->setPosition(180, 320);
        EXPECT_EQ(testsupport::largestColourDifference(drawAlone(sprite), empty), 0);
        const std::string lines = log.err();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_NE(lines.find("[Sprite]"), std::string::npos) << lines;
        EXPECT_NE(lines.find("sheet.png"), std::string::npos) << lines;
    }
}
