/*
 * Writes small generated pictures to disk, loads them as textures and compares what GL holds, and
 * what reaches the screen, with the pixels put in. The tests on Texture2DTest get their GL
 * context, scene and drawFrame from the engine fixture; the last test does without that fixture on
 * purpose. The read-back helpers work through GL state: glTextureSize binds a texture and leaves
 * it bound, and readTexture then reads whatever is bound. A failed load is checked for the values
 * it still reports and for leaving the frame black.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "access/image_access.h"
#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "misuse.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/image.h"
#include "plenko/render/texture2d.h"
#include "render_files.h"

using namespace plenko;

using renderfiles::JpegKind;
using renderfiles::Rgb;

namespace {

// Four (u, v) corners in the order bottom left, bottom right, top right, top left. PNG and JPEG
// store the top row first, so v = 1 is the bottom of the picture; a BMP stores the bottom row
// first, so there v = 0 is.
const float kTopDown[8] = {0, 1, 1, 1, 1, 0, 0, 0};
const float kBottomUp[8] = {0, 0, 1, 0, 1, 1, 0, 1};

// Copies the eight floats out, so that EXPECT_EQ compares and prints values rather than pointers.
std::vector<float> coords(const Texture2D* texture)
{
    const float* c = texture->getCoord2fPoints();
    return std::vector<float>(c, c + 8);
}

struct GlSize {
    int width;
    int height;
};

// Asks GL itself instead of the texture object, because the two sizes may differ: a rescaled BMP
// reports its picture's size. Leaves the texture bound.
GlSize glTextureSize(const Texture2D* texture)
{
    GlSize size{0, 0};
    glBindTexture(GL_TEXTURE_2D, texture->getTextureID());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    return size;
}

// The texture's level 0 as tightly packed R, G, B, A rows.
std::vector<unsigned char> readTexture(const Texture2D* texture)
{
    // Must come before glGetTexImage, which reads the texture this call leaves bound.
    const GlSize size = glTextureSize(texture);
    std::vector<unsigned char> pixels(size_t(size.width) * size_t(size.height) * 4);
    // The vector has no room for row padding. With an alignment of 8, a texture 5 wide would be
    // written with 24 bytes a row instead of 20 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class Texture2DTest : public testsupport::EngineTest {
protected:
    testsupport::TempDir dir;
};

// The colours change at row 100, the middle of the 200 rows used below, so a picture loaded upside
// down shows blue on top.
Rgb redOverBlue(int, int y)
{
    return y < 100 ? Rgb{250, 10, 10} : Rgb{10, 10, 250};
}

TEST_F(Texture2DTest, UploadsTheBufferAndReportsThePictureSize)
{
    struct Case {
        std::string name;
        std::string bytes;
        float rectX, rectY;
        int imageSize;
        GlSize gl;
        const float* coords;
    };
    // The BMP is rescaled to powers of two, so its buffer is 128 x 64 x 3 = 24576 bytes while its
    // rect stays 100 x 50. The others keep their size: 10 x 10 x 4 = 400 for RGBA and 300 x 200 x
    // 3 = 180000 for RGB.
    const Case cases[] = {
        {"b.bmp", renderfiles::bmpBytes(100, 50, renderfiles::solid), 100, 50, 24576, {128, 64}, kBottomUp},
        {"p.png",
         renderfiles::rgbaPngBytes(10, 10, [](int, int) { return 0x102030ffu; }),
         10,
         10,
         400,
         {10, 10},
         kTopDown},
        {"j.jpg", renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue), 300, 200, 180000, {300, 200}, kTopDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(c.name, c.bytes));
        Texture2D* texture = Texture2D::create(c.name);
        ASSERT_NE(texture->getTextureID(), 0u);
        // The one reference is the pending autorelease: create does not enter the texture in the
        // cache.
        EXPECT_EQ(texture->getReferenceCount(), 1);
        EXPECT_EQ(texture->getFileName(), c.name);
        EXPECT_EQ(texture->getRect().x, c.rectX);
        EXPECT_EQ(texture->getRect().y, c.rectY);
        EXPECT_EQ(texture->getImageSize(), c.imageSize);
        EXPECT_EQ(coords(texture), std::vector<float>(c.coords, c.coords + 8));
        const GlSize gl = glTextureSize(texture);
        EXPECT_EQ(gl.width, c.gl.width);
        EXPECT_EQ(gl.height, c.gl.height);
    }
}

// Every upload sets its own alignment, so none depends on what an earlier
// upload (or anybody else) left in the pixel-store state.
TEST_F(Texture2DTest, UploadsDoNotDependOnLeftoverPixelStoreAlignment)
{
    struct Case {
        std::string name;
        std::string bytes;
        int tolerance; // JPEG is lossy
    };
    // Rows whose length is no multiple of 8: 15 bytes (JPEG), 6 padded to 8
    // (BMP of width 2, rescaled from 3 rows to 4), 12 bytes (PNG).
    const Case cases[] = {
        {"narrow.jpg", renderfiles::jpegBytes(5, 4, JpegKind::Rgb, renderfiles::solid), 4},
        {"narrow.bmp", renderfiles::bmpBytes(2, 3, renderfiles::solid), 1},
        {"narrow.png", renderfiles::rgbaPngBytes(3, 3, [](int, int) { return 0x0a141eff; }), 0},
    };
    // Each value breaks a different upload that relies on it. With 8, the 15-byte JPEG rows would
    // be read 16 apart, so the second row would start one byte late and give 20, 30 where 10, 20
    // belong. With 1, the BMP's second row would start on the padding of the first.
    for (int leftover : {1, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " after alignment " + std::to_string(leftover));
            ASSERT_TRUE(testsupport::writeFile(c.name, c.bytes));
            glPixelStorei(GL_UNPACK_ALIGNMENT, leftover);
            // The read-back must not depend on leftovers either; readTexture sets its own value
            // over this one.
            glPixelStorei(GL_PACK_ALIGNMENT, leftover);
            Texture2D* texture = Texture2D::create(c.name);
            const std::vector<unsigned char> pixels = readTexture(texture);
            // Without this, a failed load would give no pixels and the loop would pass without
            // comparing anything.
            ASSERT_FALSE(pixels.empty());
            for (size_t i = 0; i < pixels.size(); i += 4) {
                ASSERT_NEAR(pixels[i], 10, c.tolerance) << "pixel " << i / 4;
                ASSERT_NEAR(pixels[i + 1], 20, c.tolerance) << "pixel " << i / 4;
                ASSERT_NEAR(pixels[i + 2], 30, c.tolerance) << "pixel " << i / 4;
            }
        }
    }
}

TEST_F(Texture2DTest, BadFileGivesAnEmptyTextureThatDrawsNothing)
{
    // Takes in what the two failed loads log; the text itself is not checked here.
    testsupport::LogCapture capture;
    Texture2D* texture = Texture2D::create("missing.png");

    EXPECT_EQ(texture->getTextureID(), 0u);
    EXPECT_EQ(texture->getRect().x, 0.0f);
    EXPECT_EQ(texture->getRect().y, 0.0f);
    EXPECT_EQ(texture->getImageSize(), 0);
    EXPECT_EQ(texture->getFileName(), "missing.png");
    EXPECT_EQ(coords(texture), std::vector<float>(kTopDown, kTopDown + 8));

    // Another missing name, this time through a sprite: it must still be possible to place, add
    // and draw it.
    Sprite* sprite = Sprite::create("missing.jpg");
    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    const testsupport::Frame frame = drawFrame();
    ASSERT_TRUE(frame.captured());
    // Samples a grid of 8 x 8 points around the sprite's position. The mask drops the alpha byte,
    // so only red, green and blue must be black.
    for (int y = 300; y < 340; y += 5)
        for (int x = 160; x < 200; x += 5)
            ASSERT_EQ(frame.rgbaAt(x, y) & 0xffffff00u, 0u) << "at " << x << ", " << y;
}

TEST_F(Texture2DTest, JpegSpriteAppearsUpright)
{
    ASSERT_TRUE(testsupport::writeFile("j.jpg", renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue)));
    Sprite* sprite = Sprite::create("j.jpg");
    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    const testsupport::Frame frame = drawFrame();
    ASSERT_TRUE(frame.captured());
    // The quad spans y 220..420: red above the middle, blue below.
    EXPECT_GT(frame.channel(180, 400, 0), 200);
    // The bounds are loose because JPEG keeps 250 and 10 only roughly. Both samples lie 80 pixels
    // from the colour change at y 320, well clear of any blur there.
    EXPECT_LT(frame.channel(180, 400, 2), 60);
    EXPECT_GT(frame.channel(180, 240, 2), 200);
    EXPECT_LT(frame.channel(180, 240, 0), 60);
}

// Without the window there is no GL context to hold the texture: a
// programming error that stops the run with one line saying what to do.
TEST(Texture2DWithoutContext, MakingATextureBeforeTheWindowStopsTheRun)
{
    testsupport::TempDir dir;
    // The picture is a valid one, so a failed load cannot be what stops the run.
    ASSERT_TRUE(testsupport::writeFile("p.png", renderfiles::rgbaPngBytes(2, 2, [](int, int) { return 0xffffffffu; })));
    EXPECT_MISUSE(Texture2D::create("p.png"), "Texture2D created before the window: construct the Application "
                                              "(Application_Win32) before making textures, sprites or labels");
}

} // namespace
