#include <gtest/gtest.h>

#include <string>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/node/nineslicesprite.h"
#include "plenko/node/scene.h"
#include "plenko/render/spritesheet.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Picture;
using testsupport::Rgba;

namespace {

constexpr int kSide = 24;
const SliceInsets kInsets{5.0f, 7.0f, 4.0f, 6.0f};

// Every pixel its own red and green; blue tells the part: 0 in the
// corners, 100 on the edges, 200 in the middle.
Rgba pictureAt(int x, int y)
{
    const bool inX = x >= 5 && x < kSide - 7;
    const bool inY = y >= 4 && y < kSide - 6;
    const unsigned char part = inX && inY ? 200 : (inX || inY ? 100 : 0);
    return Rgba{static_cast<unsigned char>(8 * x + 20), static_cast<unsigned char>(8 * y + 20), part, 255};
}

Picture slicedPicture()
{
    Picture picture = testsupport::solidPicture(kSide, kSide, Rgba{0, 0, 0, 255});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            picture.at(x, y) = pictureAt(x, y);
    return picture;
}

class NineSliceSpriteTest : public testsupport::EngineTest {
protected:
    NineSliceSprite* sliced(const Vec2& at, const Vec2& size)
    {
        if (path.empty()) {
            path = dir.file("panel.png");
            EXPECT_TRUE(testsupport::writePng(path, slicedPicture()));
        }
        NineSliceSprite* panel = NineSliceSprite::create(path, kInsets);
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(at);
        panel->setContentSize(size);
        scene->addChild(panel);
        return panel;
    }

    testsupport::TempDir dir;
    std::string path;
};

// Window pixel (x, y) shows picture pixel (u, v) (top-left origin) exactly.
::testing::AssertionResult shows(const Frame& frame, int x, int y, int u, int v)
{
    const Rgba want = pictureAt(u, v);
    return testsupport::colourNear(frame, x, y, want.r, want.g, want.b, 0);
}

// Each corner's pixels, in a panel of width x height at (left, bottom),
// are the picture's corner pixels.
void expectCornersKept(const Frame& frame, int left, int bottom, int width, int height)
{
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(shows(frame, left + i, bottom + j, i, kSide - 1 - j)) << "bottom-left";
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(shows(frame, left + width - 7 + i, bottom + j, kSide - 7 + i, kSide - 1 - j)) << "bottom-right";
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(shows(frame, left + i, bottom + height - 1 - j, i, j)) << "top-left";
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(shows(frame, left + width - 7 + i, bottom + height - 1 - j, kSide - 7 + i, j)) << "top-right";
}

} // namespace

// At its own size, stretched wide and stretched large, the corners are the
// picture's to the pixel; the edges and the middle fill the rest.
TEST_F(NineSliceSpriteTest, CornersKeepTheirPixelsAtEverySize)
{
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{kSide, kSide}, {100, 40}, {200, 150}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        scene->removeAllChildren(true);
        NineSliceSprite* panel = sliced(Vec2(40, 200), Vec2(static_cast<float>(size.width), size.height));
        EXPECT_EQ(panel->getContentSize().x, static_cast<float>(size.width));
        const Frame frame = drawFrame();
        expectCornersKept(frame, 40, 200, size.width, size.height);
        // The middle and the edges, by their blue, and nothing outside.
        EXPECT_NEAR(frame.channel(40 + size.width / 2, 200 + size.height / 2, 2), 200, 1);
        EXPECT_NEAR(frame.channel(40 + size.width / 2, 200 + 1, 2), 100, 1);
        EXPECT_NEAR(frame.channel(40 + 1, 200 + size.height / 2, 2), 100, 1);
        EXPECT_TRUE(testsupport::colourNear(frame, 40 + size.width, 200 + size.height / 2, 0, 0, 0, 0));
        EXPECT_TRUE(testsupport::colourNear(frame, 40 + size.width / 2, 200 + size.height, 0, 0, 0, 0));
    }
}

// Tiled, the middle repeats its pixels with the period of the picture's
// middle; stretched, it spreads them.
TEST_F(NineSliceSpriteTest, TiledTheMiddleRepeatsItsPixels)
{
    NineSliceSprite* panel = sliced(Vec2(40, 200), Vec2(100, 40));
    panel->setTiled(true);
    const int middleWidth = kSide - 5 - 7;
    const int row = 200 + 20;
    const int pictureRow = kSide - 1 - 6 - (row - 200 - 6) % (kSide - 4 - 6);
    const Frame tiledFrame = drawFrame();
    for (int i = 0; i < 100 - 5 - 7; ++i) {
        const Rgba want = pictureAt(5 + i % middleWidth, pictureRow);
        ASSERT_TRUE(testsupport::colourNear(tiledFrame, 40 + 5 + i, row, want.r, want.g, want.b, 1)) << i;
    }
    expectCornersKept(tiledFrame, 40, 200, 100, 40);

    panel->setTiled(false);
    const Frame stretched = drawFrame();
    // 12 picture pixels over 88: pixel i's centre samples the picture at
    // 5 + (i + 0.5) * 12 / 88, between texel centres.
    for (int i : {22, 40, 70}) {
        const double u = 5 + (i + 0.5) * middleWidth / 88.0 - 0.5;
        EXPECT_NEAR(stretched.channel(40 + 5 + i, row, 0), 8 * u + 20, 2) << i;
    }
}

// Smaller than its insets, the corners shrink alike to fit and nothing is
// drawn outside the size.
TEST_F(NineSliceSpriteTest, SmallerThanItsCornersItStaysInsideItsSize)
{
    sliced(Vec2(40, 200), Vec2(6, 5));
    const Frame frame = drawFrame();
    EXPECT_TRUE(testsupport::colourNear(frame, 39, 202, 0, 0, 0, 0));
    EXPECT_TRUE(testsupport::colourNear(frame, 46, 202, 0, 0, 0, 0));
    EXPECT_TRUE(testsupport::colourNear(frame, 42, 199, 0, 0, 0, 0));
    EXPECT_TRUE(testsupport::colourNear(frame, 42, 205, 0, 0, 0, 0));
    EXPECT_GT(frame.channel(40, 200, 0), 0);
    EXPECT_GT(frame.channel(45, 204, 0), 0);
}

// A sheet frame is cut from its region: the sheet's other pixels never show.
// A frame stored turned is refused with a line.
TEST_F(NineSliceSpriteTest, ASheetFrameIsCutFromItsRegion)
{
    Picture sheetPicture = testsupport::solidPicture(40, 30, Rgba{255, 0, 255, 255});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            sheetPicture.at(10 + x, 3 + y) = pictureAt(x, y);
    ASSERT_TRUE(testsupport::writePng(dir.file("sheet.png"), sheetPicture));
    const std::string box = "{\"x\":10,\"y\":3,\"w\":24,\"h\":24}";
    const std::string size = "{\"w\":24,\"h\":24},\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":24,\"h\":24}";
    ASSERT_TRUE(testsupport::writeFile(
        dir.file("sheet.json"),
        "{\"frames\":{\"panel\":{\"frame\":" + box + ",\"rotated\":false,\"trimmed\":false,\"sourceSize\":" + size +
            "},\"turned\":{\"frame\":" + box + ",\"rotated\":true,\"trimmed\":false,\"sourceSize\":" + size +
            "}},\"meta\":{\"image\":\"sheet.png\"}}"));
    RefPtr<SpriteSheet> kept;
    kept.set(SpriteSheet::create(dir.file("sheet.json")));
    SpriteSheet* sheet = kept.get();
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();

    NineSliceSprite* panel = NineSliceSprite::createFromSheet(sheet, "panel", kInsets);
    EXPECT_EQ(panel->getContentSize().x, static_cast<float>(kSide));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(Vec2(40, 200));
    panel->setContentSize(Vec2(100, 40));
    scene->addChild(panel);
    const Frame frame = drawFrame();
    expectCornersKept(frame, 40, 200, 100, 40);
    for (int x = 40; x < 140; ++x)
        for (int y : {200, 220, 239})
            ASSERT_FALSE(frame.channel(x, y, 0) == 255 && frame.channel(x, y, 1) == 0) << x << ", " << y;

    testsupport::LogCapture log;
    NineSliceSprite::createFromSheet(sheet, "turned", kInsets);
    EXPECT_NE(log.err().find("turned"), std::string::npos) << log.err();
}
