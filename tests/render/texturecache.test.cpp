/*
 * Checks the texture cache through reference counts, GL texture names and its printed report. A
 * texture loaded through the cache starts with two references, the cache's and a pending
 * autorelease, so tests drain the pool or run a frame before they count holders. Where a texture
 * must outlive its cache entry, a sprite or an explicit retain holds it. Lookups load a name they
 * do not know yet, and names are told apart in full: the last tests use two names with one hash.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>
// Inlined, so the test needs no library of its own for the one hash it checks.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "render_files.h"

using namespace plenko;

using renderfiles::JpegKind;

namespace {

// Colours are packed as 0xRRGGBBAA, the same layout rgbaAt returns, so a drawn pixel can be
// compared with the picture's value directly.
std::uint32_t opaqueRed(int, int)
{
    return 0xff0000ffu;
}

std::uint32_t opaqueBlue(int, int)
{
    return 0x0000ffffu;
}

// getline drops each newline, and text ending in two of them yields a last, empty line. A report
// on three files therefore counts five lines: the files, the total and the empty one.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class TextureCacheTest : public testsupport::EngineTest {
protected:
    // The two pictures are only written here, not loaded, so each test decides what enters the
    // cache. Their sizes differ, 10 x 10 and 4 x 4.
    void SetUp() override
    {
        EngineTest::SetUp();
        cache = TextureCache::getInstance();
        ASSERT_TRUE(testsupport::writeFile("a.png", renderfiles::rgbaPngBytes(10, 10, opaqueRed)));
        ASSERT_TRUE(testsupport::writeFile("b.png", renderfiles::rgbaPngBytes(4, 4, opaqueRed)));
    }

    // The capture lives only for this call, so lines logged earlier in the test do not end up in
    // the report.
    std::string printInfo()
    {
        testsupport::LogCapture capture;
        cache->printInfo();
        return capture.err();
    }

    testsupport::TempDir dir;
    // A plain pointer that holds no reference: once a test releases the cache it must fetch the
    // instance again before using this.
    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, OneTexturePerNameAsPassed)
{
    Texture2D* first = cache->addFile("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2); // the cache's and the pending autorelease
    EXPECT_EQ(cache->addFile("a.png"), first);
    EXPECT_EQ(cache->getTexture2DByName("a.png"), first);
    // Finding a cached texture again adds no reference, however often it is asked for.
    EXPECT_EQ(first->getReferenceCount(), 2);
    testsupport::drainPool();
    EXPECT_EQ(first->getReferenceCount(), 1);

    // Names are keys exactly as given: no path or case folding.
    Texture2D* other = cache->getTexture2DByName("./a.png");
    // The unknown name was loaded on lookup: a width of 10 shows the same picture was read, yet it
    // is a second texture under a key of its own.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->getRect().x, 10.0f);
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST_F(TextureCacheTest, TextureOutlivesTheCacheEntryWhileASpriteHoldsIt)
{
    Sprite* sprite = Sprite::create("a.png");
    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    // Returns the sprite's own texture, which shows that Sprite::create loads through the cache.
    Texture2D* texture = cache->addFile("a.png");
    ASSERT_EQ(sprite->getTexture2D(), texture);
    // Kept apart from the texture, because the last check asks GL about this name after the object
    // is gone.
    const GLuint id = texture->getTextureID();
    // Running a frame lets the pending autorelease go, which leaves just the two lasting holders.
    testsupport::runFrame();
    EXPECT_EQ(texture->getReferenceCount(), 2); // cache and sprite

    cache->removeAllTextures();
    EXPECT_EQ(texture->getReferenceCount(), 1);
    const testsupport::Frame frame = drawFrame();
    ASSERT_TRUE(frame.captured());
    EXPECT_EQ(frame.rgbaAt(180, 320), 0xff0000ffu); // still drawn in red
    EXPECT_TRUE(glIsTexture(id));

    scene->removeChild(sprite, true);
    testsupport::drainPool();
    EXPECT_FALSE(glIsTexture(id)); // the last holder took it with it
}

TEST_F(TextureCacheTest, RemovingByNameDropsOnlyThatEntry)
{
    // Textures of their own, whose GL names go with them (atlas pages:
    // atlas.test.cpp).
    cache->setAtlasEnabled(false);
    Texture2D* a = cache->addFile("a.png");
    Texture2D* b = cache->addFile("b.png");
    testsupport::drainPool();
    // Keeps the removed texture alive. Otherwise its memory could be reused for the reloaded one,
    // and the comparison of the two pointers below would mean nothing.
    a->retain();

    cache->removeTexture2DByName("a.png");
    EXPECT_EQ(a->getReferenceCount(), 1);
    // Removing a name that was never cached does nothing; b keeps its entry and its count.
    cache->removeTexture2DByName("never-added.png");
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_EQ(cache->getTexture2DByName("b.png"), b);
    Texture2D* reloaded = cache->addFile("a.png");
    EXPECT_NE(reloaded, a);

    // Read before the removal, which destroys b.
    const GLuint id = b->getTextureID();
    cache->removeTexture2DByName("b.png");
    EXPECT_FALSE(glIsTexture(id)); // nobody else held it
    a->release();
}

TEST_F(TextureCacheTest, AddTexture2DNeverReplacesAnEntry)
{
    Texture2D* made = Texture2D::create("a.png");
    cache->addTexture2D(made, "made.png");
    // One reference is the pending autorelease from create, the other is the cache's.
    EXPECT_EQ(made->getReferenceCount(), 2);
    EXPECT_EQ(cache->getTexture2DByName("made.png"), made);

    Texture2D* second = Texture2D::create("b.png");
    cache->addTexture2D(second, "made.png");
    // The name is taken, so the cache neither keeps nor retains the second texture; only its
    // pending autorelease holds it.
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(made->getReferenceCount(), 2);
    EXPECT_EQ(cache->getTexture2DByName("made.png"), made);
}

TEST_F(TextureCacheTest, PrintInfoRoundsEachFileAndTheTotalSeparately)
{
    // 1500 bytes each: 15 x 25 and 25 x 15 RGBA, 20 x 25 RGB.
    ASSERT_TRUE(testsupport::writeFile("tall.png", renderfiles::rgbaPngBytes(15, 25, opaqueRed)));
    ASSERT_TRUE(testsupport::writeFile("wide.png", renderfiles::rgbaPngBytes(25, 15, opaqueRed)));
    ASSERT_TRUE(testsupport::writeFile("photo.jpg", renderfiles::jpegBytes(20, 25, JpegKind::Rgb, renderfiles::solid)));
    for (const char* name : {"tall.png", "wide.png", "photo.jpg"})
        ASSERT_EQ(cache->addFile(name)->getImageSize(), 1500);
    // Drops the pending autoreleases, so that each line reports a count of 1, the cache's own.
    testsupport::drainPool();

    const std::string report = printInfo();
    const std::vector<std::string> got = lines(report);
    // An ASSERT, because the checks below read up to got[4] and would run past a shorter report.
    ASSERT_EQ(got.size(), 5u) << report;
    // The map's own order is not fixed.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.begin() + 3),
              (std::set<std::string>{
                  "[TextureCache]: file:tall.png   size:1 Kb   width:15 pix   height:25 pix   Ref count:1 ",
                  "[TextureCache]: file:wide.png   size:1 Kb   width:25 pix   height:15 pix   Ref count:1 ",
                  "[TextureCache]: file:photo.jpg   size:1 Kb   width:20 pix   height:25 pix   Ref count:1 ",
              }));
    // The total is rounded from the sum of bytes: 4500 bytes print as 4 Kb, where adding the three
    // rounded sizes would give 3.
    EXPECT_EQ(got[3], "[TextureCache]:total 4 Kb  3 files");
    EXPECT_EQ(got[4], "");
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n");
}

TEST_F(TextureCacheTest, PrintInfoShowsThePictureSizeOfARescaledBmp)
{
    ASSERT_TRUE(testsupport::writeFile("pic.bmp", renderfiles::bmpBytes(100, 50, renderfiles::solid)));
    Texture2D* texture = cache->addFile("pic.bmp");
    // Makes the count in the report 2, so it must show the real number of holders and not a fixed
    // 1.
    texture->retain();
    testsupport::drainPool();

    // The size is that of the rescaled buffer, 128 x 64 x 3 = 24576 bytes or 24 Kb, while width
    // and height are the picture's own.
    EXPECT_EQ(printInfo(), "[TextureCache]: file:pic.bmp   size:24 Kb   width:100 pix   height:50 pix   Ref count:2 \n"
                           "[TextureCache]:total 24 Kb  1 files\n\n");
    texture->release();
}

TEST_F(TextureCacheTest, EmptyCachePrintsOnlyTheTotal)
{
    EXPECT_EQ(printInfo(), "[TextureCache]:total 0 Kb  0 files\n\n");
}

TEST_F(TextureCacheTest, ReleasingTheCacheFreesTexturesNobodyElseHolds)
{
    cache->setAtlasEnabled(false); // as above
    Texture2D* kept = cache->addFile("a.png");
    Texture2D* dropped = cache->addFile("b.png");
    testsupport::drainPool();
    // From here on kept has two holders and dropped has the cache alone, so releasing the cache
    // must end only the second.
    kept->retain();
    // Both names are read before the release, after which dropped must not be touched.
    const GLuint keptId = kept->getTextureID();
    const GLuint droppedId = dropped->getTextureID();

    cache->release();
    EXPECT_FALSE(glIsTexture(droppedId));
    EXPECT_TRUE(glIsTexture(keptId));
    EXPECT_EQ(kept->getReferenceCount(), 1);

    // A later getInstance builds a new, empty cache instead of a dead one.
    cache = TextureCache::getInstance();
    // printInfo goes through the member, so it had to be pointed at the new instance first.
    EXPECT_EQ(printInfo(), "[TextureCache]:total 0 Kb  0 files\n\n");
    kept->release();
}

// Two names with one XXH32 value: the cache's key alone cannot tell them apart.
const char* const kRedName = "pic74408.png";
const char* const kBlueName = "pic173940.png";

// Hashes the bytes of the name with seed 0.
unsigned int xxh32(const std::string& name)
{
    return XXH32(name.data(), name.size(), 0);
}

TEST_F(TextureCacheTest, NamesSharingAHashGetTextures2DOfTheirOwn)
{
    // Guards the premise: if the hashes differed, the rest would pass without testing a collision.
    ASSERT_EQ(xxh32(kRedName), xxh32(kBlueName));
    ASSERT_TRUE(testsupport::writeFile(kRedName, renderfiles::rgbaPngBytes(20, 20, opaqueRed)));
    ASSERT_TRUE(testsupport::writeFile(kBlueName, renderfiles::rgbaPngBytes(30, 30, opaqueBlue)));

    Sprite* red = Sprite::create(kRedName);
    Sprite* blue = Sprite::create(kBlueName);
    // The pictures are 20 and 30 wide, so sprites at x 90 and 270 do not overlap and each sampled
    // pixel belongs to one of them.
    red->setPosition(90, 320);
    blue->setPosition(270, 320);
    scene->addChild(red);
    scene->addChild(blue);
    Texture2D* redTexture = red->getTexture2D();
    Texture2D* blueTexture = blue->getTexture2D();
    ASSERT_NE(redTexture, blueTexture);
    EXPECT_EQ(redTexture->getFileName(), kRedName);
    EXPECT_EQ(blueTexture->getFileName(), kBlueName);
    EXPECT_EQ(cache->getTexture2DByName(kRedName), redTexture);
    EXPECT_EQ(cache->addFile(kBlueName), blueTexture);

    // Drawing also ends the pending autoreleases, which the counts of 2 below rely on.
    const testsupport::Frame frame = drawFrame();
    EXPECT_EQ(frame.rgbaAt(90, 320), 0xff0000ffu);
    EXPECT_EQ(frame.rgbaAt(270, 320), 0x0000ffffu);
    EXPECT_EQ(redTexture->getReferenceCount(), 2); // cache and sprite
    EXPECT_EQ(blueTexture->getReferenceCount(), 2);
    EXPECT_EQ(lines(printInfo()).size(), 4u) << "two files, the total and the empty line";

    // Dropping one name leaves the other's entry as it was.
    cache->removeTexture2DByName(kRedName);
    // Only the red sprite holds it now. That keeps its address in use, so the reloaded texture
    // further down cannot come out equal to it by chance.
    EXPECT_EQ(redTexture->getReferenceCount(), 1);
    EXPECT_EQ(blueTexture->getReferenceCount(), 2);
    EXPECT_EQ(cache->getTexture2DByName(kBlueName), blueTexture);
    // Takes away the sprite but not the cache entry, so the next sprite of that name must find the
    // same texture again.
    scene->removeChild(blue, true);
    Sprite* again = Sprite::create(kBlueName);
    again->setPosition(90, 500);
    scene->addChild(again);
    EXPECT_EQ(again->getTexture2D(), blueTexture);
    const testsupport::Frame later = drawFrame();
    EXPECT_EQ(later.rgbaAt(90, 500), 0x0000ffffu);
    EXPECT_EQ(later.rgbaAt(90, 320), 0xff0000ffu) << "the first sprite keeps its own texture";

    // Loading the dropped name again makes a new texture, not the other's.
    Texture2D* reloaded = cache->addFile(kRedName);
    EXPECT_NE(reloaded, redTexture);
    EXPECT_NE(reloaded, blueTexture);
    // 20 is the red picture's width; the blue one is 30 wide, so a mix-up of the two files would
    // show here.
    EXPECT_EQ(reloaded->getRect().x, 20.0f);
}

TEST_F(TextureCacheTest, AddTexture2DTellsNamesSharingAHashApart)
{
    ASSERT_TRUE(testsupport::writeFile(kRedName, renderfiles::rgbaPngBytes(20, 20, opaqueRed)));
    // Occupies the shared hash first, so the next add meets an entry with the same hash but
    // another name.
    Texture2D* red = cache->addFile(kRedName);
    Texture2D* made = Texture2D::create("b.png");
    cache->addTexture2D(made, kBlueName);
    EXPECT_EQ(made->getReferenceCount(), 2) << "taken under its own name";
    EXPECT_EQ(cache->getTexture2DByName(kBlueName), made);
    EXPECT_EQ(cache->getTexture2DByName(kRedName), red);

    Texture2D* second = Texture2D::create("a.png");
    cache->addTexture2D(second, kBlueName);
    // Refused because of the full name, not the hash: the texture before it had the same hash as
    // red and was accepted.
    EXPECT_EQ(second->getReferenceCount(), 1) << "the name is cached already";
    EXPECT_EQ(cache->getTexture2DByName(kBlueName), made);
}

} // namespace
