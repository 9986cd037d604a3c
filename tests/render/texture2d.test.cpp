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

// The corners' coordinates of a buffer one texel inside the transparent
// ring of a texture of gl texels, in the corner order of `corners`.
std::vector<float> insideRing(const float* corners, const GlSize& gl)
{
    std::vector<float> inset(8);
    for (int k = 0; k < 4; ++k) {
        inset[2 * k] = (corners[2 * k] == 0 ? 1.0f : gl.width - 1.0f) / gl.width;
        inset[2 * k + 1] = (corners[2 * k + 1] == 0 ? 1.0f : gl.height - 1.0f) / gl.height;
    }
    return inset;
}

// The texture's level 0 as tightly packed R, G, B, A rows, ring included.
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

// The texels inside the ring, and whether every ring texel is transparent
// black.
std::vector<unsigned char> readPicture(const Texture2D* texture, bool* ringClear = nullptr)
{
    const GlSize size = glTextureSize(texture);
    const std::vector<unsigned char> all = readTexture(texture);
    std::vector<unsigned char> inside;
    bool clear = true;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const unsigned char* texel = &all[(size_t(y) * size.width + x) * 4];
            if (x == 0 || y == 0 || x == size.width - 1 || y == size.height - 1)
                clear = clear && texel[0] == 0 && texel[1] == 0 && texel[2] == 0 && texel[3] == 0;
            else
                inside.insert(inside.end(), texel, texel + 4);
        }
    if (ringClear)
        *ringClear = clear;
    return inside;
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
    const Case cases[] = {
        {"b.bmp", renderfiles::bmpBytes(100, 50, renderfiles::solid), 100, 50, 24576, {130, 66}, kBottomUp},
        {"p.png",
         renderfiles::rgbaPngBytes(10, 10, [](int, int) { return 0x102030ffu; }),
         10,
         10,
         400,
         {12, 12},
         kTopDown},
        {"j.jpg", renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue), 300, 200, 180000, {302, 202}, kTopDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(c.name, c.bytes));
        Texture2D* texture = Texture2D::create(c.name);
        ASSERT_NE(texture->getTextureID(), 0u);
        EXPECT_EQ(texture->getReferenceCount(), 1);
        EXPECT_EQ(texture->getFileName(), c.name);
        EXPECT_EQ(texture->getRect().x, c.rectX);
        EXPECT_EQ(texture->getRect().y, c.rectY);
        EXPECT_EQ(texture->getImageSize(), c.imageSize);
        // The buffer (a BMP's rescaled to powers of two) inside a ring of
        // one transparent texel.
        const GlSize gl = glTextureSize(texture);
        EXPECT_EQ(gl.width, c.gl.width);
        EXPECT_EQ(gl.height, c.gl.height);
        EXPECT_EQ(coords(texture), insideRing(c.coords, gl));
        bool ringClear = false;
        readPicture(texture, &ringClear);
        EXPECT_TRUE(ringClear);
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
    for (int leftover : {1, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " after alignment " + std::to_string(leftover));
            ASSERT_TRUE(testsupport::writeFile(c.name, c.bytes));
            glPixelStorei(GL_UNPACK_ALIGNMENT, leftover);
            glPixelStorei(GL_PACK_ALIGNMENT, leftover);
            Texture2D* texture = Texture2D::create(c.name);
            const std::vector<unsigned char> pixels = readPicture(texture);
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

// A picture's rims filter against transparency, as against the transparent
// border pictures were once clamped to, not against copies of their edge:
// an opaque white picture whose edges fall on pixel centres shows its
// outermost pixels sampled half from the transparent ring (half the colour
// at half the alpha: a quarter of white over black), and its middle whole.
TEST_F(Texture2DTest, APicturesRimsFilterAgainstItsTransparentRing)
{
    ASSERT_TRUE(
        testsupport::writeFile("white.png", renderfiles::rgbaPngBytes(8, 8, [](int, int) { return 0xffffffffu; })));
    Sprite* sprite = Sprite::create("white.png");
    // Corners at 96.5 and 104.5: pixel 96's centre lies on the left edge.
    sprite->setPosition(100.5f, 300.5f);
    scene->addChild(sprite);
    const testsupport::Frame frame = drawFrame();
    EXPECT_NEAR(frame.channel(96, 300, 0), 64, 2) << "the left rim";
    EXPECT_NEAR(frame.channel(100, 296, 1), 64, 2) << "the bottom rim";
    EXPECT_EQ(frame.channel(100, 300, 2), 255) << "the middle";
    EXPECT_EQ(frame.channel(103, 303, 0), 255) << "the last pixel inside";
    EXPECT_EQ(frame.channel(95, 300, 0), 0) << "outside";
}
