// Atlas pages of the texture cache, in a real window: pictures packed into a
// page keep their own size, name and pixels; a page goes with its last
// picture, a full page makes room in a new one, and the engine's end takes
// every page with it. (Pixels of whole scenes and draw calls:
// quadbatch.test.cpp.)
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "childrun.h"
#include "engine.h"
#include "enginetest.h"
#include "plenko/action/animation.h"
#include "plenko/node/sprite.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "sprite_pictures.h"

namespace plenko {

template <>
struct PlenkoTestAccess<TextureCache> {
    static int livePages() { return TextureCache::livePageCount(); }
};

} // namespace plenko

using namespace plenko;

using testsupport::Frame;
using testsupport::Rgba;

namespace {

// Transparent texels between pictures in a page, on each side.
constexpr int AtlasPageGutter = 2;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

int livePages()
{
    return PlenkoTestAccess<TextureCache>::livePages();
}

unsigned int rgba(const Rgba& c)
{
    return (unsigned(c.r) << 24) | (unsigned(c.g) << 16) | (unsigned(c.b) << 8) | c.a;
}

class AtlasTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cache = TextureCache::getInstance();
        cache->setAtlasEnabled(true);
        ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(30, 20, kRed)));
        ASSERT_TRUE(testsupport::writePng("green.png", testsupport::solidPicture(21, 17, kGreen)));
        ASSERT_TRUE(testsupport::writeBmp("blue.bmp", testsupport::solidPicture(33, 10, kBlue)));
    }

    // A sprite of picture at (x, y), in the running scene.
    Sprite* show(const std::string& picture, float x, float y)
    {
        Sprite* sprite = Sprite::create(picture);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
        return sprite;
    }

    testsupport::TempDir dir;
    TextureCache* cache = nullptr;
};

TEST_F(AtlasTest, PicturesInOnePageKeepTheirOwnSizeNameAndPlace)
{
    Texture2D* red = cache->addFile("red.png");
    Texture2D* green = cache->addFile("green.png");
    Texture2D* blue = cache->addFile("blue.bmp");
    for (Texture2D* texture : {red, green, blue})
        EXPECT_TRUE(texture->isInAtlas()) << texture->getFileName();
    EXPECT_EQ(red->getTextureID(), green->getTextureID());
    EXPECT_EQ(red->getTextureID(), blue->getTextureID());
    EXPECT_EQ(cache->getAtlasPageCount(), 1);
    EXPECT_EQ(red->getFileName(), "red.png");
    EXPECT_EQ(red->getRect().x, 30.0f);
    EXPECT_EQ(red->getRect().y, 20.0f);
    EXPECT_EQ(red->getImageSize(), 30 * 20 * 4);
    // The BMP keeps its picture size while its buffer was rescaled to 64 x 16.
    EXPECT_EQ(blue->getRect().x, 33.0f);
    EXPECT_EQ(blue->getImageSize(), 64 * 16 * 3);

    // Places in the page: inside (0, 1), not overlapping, upright (first
    // buffer row at the top for PNG, at the bottom for BMP).
    const float* r = red->getCoord2fPoints();
    const float* g = green->getCoord2fPoints();
    const float* b = blue->getCoord2fPoints();
    for (const float* c : {r, g, b})
        for (int k = 0; k < 8; ++k) {
            EXPECT_GT(c[k], 0.0f);
            EXPECT_LT(c[k], 1.0f);
        }
    EXPECT_TRUE(r[2] <= g[0] || g[2] <= r[0] || r[1] <= g[5] || g[1] <= r[5]) << "red and green overlap";
    EXPECT_GT(r[1], r[5]) << "PNG: bottom corners at the larger t";
    EXPECT_LT(b[1], b[5]) << "BMP: bottom corners at the smaller t";
    GLint side = 0;
    glBindTexture(GL_TEXTURE_2D, red->getTextureID());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    EXPECT_FLOAT_EQ((r[2] - r[0]) * side, 30.0f);
    EXPECT_FLOAT_EQ((b[2] - b[0]) * side, 64.0f);

    show("red.png", 60, 100);
    show("green.png", 180, 320);
    show("blue.bmp", 300, 500);
    const Frame frame = drawFrame();
    EXPECT_EQ(frame.rgbaAt(60, 100), rgba(kRed));
    EXPECT_EQ(frame.rgbaAt(180, 320), rgba(kGreen));
    EXPECT_EQ(frame.rgbaAt(300, 500), rgba(kBlue));
}

TEST_F(AtlasTest, APageGoesWithItsLastPictureAndTheOthersDrawOnWithoutTheRemovedOne)
{
    Texture2D* red = cache->addFile("red.png");
    cache->addFile("green.png");
    const GLuint page = red->getTextureID();
    show("red.png", 100, 300);
    testsupport::drainPool();

    cache->removeTexture2DByName("green.png");
    EXPECT_EQ(cache->getAtlasPageCount(), 1);
    EXPECT_TRUE(glIsTexture(page));
    // The removed picture loads afresh, into the same page; the first still
    // draws from it.
    Texture2D* green = cache->addFile("green.png");
    EXPECT_EQ(green->getTextureID(), page);
    show("green.png", 250, 300);
    Frame frame = drawFrame();
    EXPECT_EQ(frame.rgbaAt(100, 300), rgba(kRed));
    EXPECT_EQ(frame.rgbaAt(250, 300), rgba(kGreen));

    // The cache lets go of both; the sprites keep the page alive and drawing.
    cache->removeAllTextures();
    EXPECT_EQ(cache->getAtlasPageCount(), 1);
    frame = drawFrame();
    EXPECT_EQ(frame.rgbaAt(100, 300), rgba(kRed));
    EXPECT_EQ(frame.rgbaAt(250, 300), rgba(kGreen));

    scene->removeAllChildren(true);
    testsupport::drainPool();
    EXPECT_EQ(cache->getAtlasPageCount(), 0);
    EXPECT_EQ(livePages(), 0);
    EXPECT_FALSE(glIsTexture(page));
}

TEST_F(AtlasTest, AFullPageMakesANewOneAndALargePictureKeepsItsOwnTexture)
{
    // 500 x 500, a little under a quarter of a page each: four fit, the fifth
    // opens a second page.
    const Rgba colours[] = {kRed, kGreen, kBlue, kWhite, Rgba{255, 0, 255, 255}};
    std::vector<Texture2D*> big;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        ASSERT_TRUE(testsupport::writePng(name, testsupport::solidPicture(500, 500, colours[i])));
        big.push_back(cache->addFile(name));
        EXPECT_TRUE(big.back()->isInAtlas()) << name;
    }
    EXPECT_EQ(big[3]->getTextureID(), big[0]->getTextureID());
    EXPECT_NE(big[4]->getTextureID(), big[0]->getTextureID());
    EXPECT_EQ(cache->getAtlasPageCount(), 2);

    // Wider than a page can hold, or covering more than a quarter of one.
    ASSERT_TRUE(testsupport::writePng("wide.png", testsupport::solidPicture(1100, 10, kRed)));
    ASSERT_TRUE(testsupport::writePng("square.png", testsupport::solidPicture(513, 512, kGreen)));
    for (const char* name : {"wide.png", "square.png"}) {
        Texture2D* own = cache->addFile(name);
        EXPECT_FALSE(own->isInAtlas()) << name;
        // The whole texture but its ring of one transparent texel.
        const float* c = own->getCoord2fPoints();
        const float w = own->getRect().x + 2.0f, h = own->getRect().y + 2.0f;
        const float l = 1.0f / w, r = (w - 1.0f) / w, b = (h - 1.0f) / h, t = 1.0f / h;
        EXPECT_EQ(std::vector<float>(c, c + 8), (std::vector<float>{l, b, r, b, r, t, l, t})) << name;
    }
    EXPECT_EQ(cache->getAtlasPageCount(), 2);

    for (int i = 0; i < 5; ++i) {
        sprites.push_back(show("big" + std::to_string(i) + ".png", 40.0f + 70 * i, 320));
        sprites.back()->setScale(0.1f);
    }
    show("square.png", 180, 550)->setScale(0.1f);
    const Frame frame = drawFrame();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame.rgbaAt(40 + 70 * i, 320), rgba(colours[i])) << i;
    EXPECT_EQ(frame.rgbaAt(180, 550), rgba(kGreen));

    // Emptying the first page frees it alone.
    const GLuint first = big[0]->getTextureID();
    for (int i = 0; i < 4; ++i) {
        scene->removeChild(sprites[i], true);
        cache->removeTexture2DByName("big" + std::to_string(i) + ".png");
    }
    testsupport::drainPool();
    EXPECT_EQ(cache->getAtlasPageCount(), 1);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_EQ(drawFrame().rgbaAt(320, 320), rgba(colours[4])) << "the second page draws on";
}

// The room of a picture that went takes the next one, cleared: the texels
// around the new picture (its gutter) are transparent, as linear sampling at
// its edge needs, not what the old one left there.
TEST_F(AtlasTest, RoomOfAPictureThatWentIsUsedAgainClearedToTransparent)
{
    ASSERT_TRUE(testsupport::writePng("white.png", testsupport::solidPicture(60, 40, kWhite)));
    Texture2D* keep = cache->addFile("green.png");
    Texture2D* white = cache->addFile("white.png");
    const float whiteLeft = white->getCoord2fPoints()[0];
    cache->removeTexture2DByName("white.png");
    testsupport::drainPool();
    Texture2D* red = cache->addFile("red.png");
    ASSERT_TRUE(red->isInAtlas());
    EXPECT_EQ(red->getTextureID(), keep->getTextureID());
    EXPECT_FLOAT_EQ(red->getCoord2fPoints()[0], whiteLeft) << "the same room";

    GLint side = 0;
    glBindTexture(GL_TEXTURE_2D, red->getTextureID());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
    std::vector<unsigned char> page(std::size_t(side) * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.data());
    const float* c = red->getCoord2fPoints();
    const int left = static_cast<int>(c[0] * side + 0.5f);
    const int top = static_cast<int>(std::min(c[1], c[5]) * side + 0.5f);
    auto alphaAt = [&](int x, int y) { return page[(std::size_t(y) * side + x) * 4 + 3]; };
    int opaqueInside = 0;
    int opaqueAround = 0;
    for (int y = top - 1; y < top + 40 + 1; ++y)
        for (int x = left - 1; x < left + 60 + 1; ++x) {
            const bool inRed = x >= left && x < left + 30 && y >= top && y < top + 20;
            (inRed ? opaqueInside : opaqueAround) += alphaAt(x, y) != 0;
        }
    EXPECT_EQ(opaqueInside, 30 * 20);
    EXPECT_EQ(opaqueAround, 0) << "the white picture's texels were left behind";
}

// A game that loads pictures, drops them and keeps one of each round's: the
// kept ones fill freed room, so the pages stay as few as their area needs.
TEST_F(AtlasTest, PicturesThatComeAndGoLeaveNoPagesBehind)
{
    const int sides[7] = {90, 70, 100, 60, 80, 96, 74};
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(testsupport::writePng("p" + std::to_string(i) + ".png",
                                          testsupport::solidPicture(sides[i], sides[i], kRed)));
    long long keptTexels = 0;
    for (int round = 0; round < 150; ++round) {
        for (int i = 0; i < 7; ++i)
            cache->addFile("p" + std::to_string(i) + ".png");
        show("p6.png", 180, 320);
        keptTexels += (74 + AtlasPageGutter) * (74 + AtlasPageGutter);
        cache->removeAllTextures();
        testsupport::drainPool();
    }
    // Without reuse every round's seven pictures stayed in their page: about
    // twenty pages here.
    const long long pageTexels = 1024LL * 1024;
    EXPECT_LE(cache->getAtlasPageCount(), keptTexels / pageTexels + 2);
    EXPECT_EQ(drawFrame().rgbaAt(180, 320), rgba(kRed));
}

TEST_F(AtlasTest, TheSwitchActsOnPicturesLoadedAfterIt)
{
    Texture2D* packed = cache->addFile("red.png");
    cache->setAtlasEnabled(false);
    EXPECT_FALSE(cache->isAtlasEnabled());
    Texture2D* own = cache->addFile("green.png");
    EXPECT_TRUE(packed->isInAtlas());
    EXPECT_FALSE(own->isInAtlas());
    EXPECT_NE(own->getTextureID(), packed->getTextureID());
    show("red.png", 100, 300);
    show("green.png", 250, 300);
    const Frame frame = drawFrame();
    EXPECT_EQ(frame.rgbaAt(100, 300), rgba(kRed));
    EXPECT_EQ(frame.rgbaAt(250, 300), rgba(kGreen));
}

TEST_F(AtlasTest, TheEngineEndTakesEveryPageWithIt)
{
    // Pages held by the cache, by sprites of the scene and by an animation
    // the cache no longer knows.
    show("red.png", 100, 300);
    Sprite* bird = show("green.png", 200, 300);
    Animation* flight = Animation::create();
    flight->addFrameFile("blue.bmp");
    flight->addFrameFile("green.png");
    flight->setPerFrameDelay(0.05f);
    flight->setLoops(-1);
    bird->runAction(flight);
    testsupport::runFrames(3);
    cache->removeTexture2DByName("blue.bmp");
    for (int i = 0; i < 30; ++i) {
        const std::string name = "many" + std::to_string(i) + ".png";
        ASSERT_TRUE(testsupport::writePng(name, testsupport::solidPicture(200, 200, kWhite)));
        cache->addFile(name);
    }
    ASSERT_GE(cache->getAtlasPageCount(), 2);
    ASSERT_EQ(livePages(), cache->getAtlasPageCount());

    testsupport::endEngine();
    EXPECT_EQ(livePages(), 0);
}

// PLENKO_ATLAS is read as the library loads and as each engine starts: a
// child process of this program runs the check below with it set to the
// value that is not the default.
TEST(AtlasSwitchTest, TheEnvironmentSetsTheDefaultAndACallWins)
{
    if (!std::getenv("PLENKO_ATLAS_TEST_CHILD")) {
        if (std::getenv("PLENKO_ATLAS"))
            GTEST_SKIP() << "PLENKO_ATLAS is set for the whole run";
        testsupport::startEngine();
        const bool byDefault = TextureCache::getInstance()->isAtlasEnabled();
        testsupport::endEngine();

        const testsupport::ChildRun child = testsupport::runThisTestInChild(
            {byDefault ? "PLENKO_ATLAS=0" : "PLENKO_ATLAS=1", "PLENKO_ATLAS_TEST_CHILD=1"});
        EXPECT_EQ(child.exitCode, 0) << "the child's check failed:\n" << child.out << child.err;
        return;
    }

    const bool fromEnvironment = std::string(std::getenv("PLENKO_ATLAS")) == "1";
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(30, 20, kRed)));
    // Every engine's cache starts from the environment's setting.
    for (int engine = 0; engine < 2; ++engine) {
        SCOPED_TRACE(engine);
        testsupport::startEngine();
        TextureCache* cache = TextureCache::getInstance();
        EXPECT_EQ(cache->isAtlasEnabled(), fromEnvironment);
        EXPECT_EQ(cache->addFile("red.png")->isInAtlas(), fromEnvironment);
        cache->removeAllTextures();
        cache->setAtlasEnabled(!fromEnvironment);
        EXPECT_EQ(cache->addFile("red.png")->isInAtlas(), !fromEnvironment) << "the call wins";
        testsupport::endEngine();
    }
}

} // namespace
