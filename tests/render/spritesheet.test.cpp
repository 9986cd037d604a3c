// Sheets written by hand (picture and JSON), loaded with SpriteSheet and
// drawn: every frame, rotated and trimmed ones included, must draw what its
// original picture draws alone; a sheet that cannot be used is one line and
// no pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/action/animation.h"
#include "plenko/base/refptr.h"
#include "plenko/node/sprite.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texture2d.h"
#include "specialfiles.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Picture;
using testsupport::Rgba;

namespace {

const Rgba kClear{0, 0, 0, 0};

// One frame of the hand-made sheet: the original picture, the part of it
// that is not transparent (its trimmed box, y down) and where that part is
// stored in the sheet.
struct FrameSpec {
    std::string name;
    int sourceW, sourceH;
    int trimX, trimY, trimW, trimH;
    int x, y;
    bool rotated;
    bool trimmed() const { return trimW != sourceW || trimH != sourceH; }
};

// Even sizes and whole offsets: drawn at a whole position with anchor
// (0.5, 0.5), every corner falls on a pixel's edge and every pixel samples
// one texel's centre.
const FrameSpec kFrames[] = {
    {"plain.png", 12, 10, 0, 0, 12, 10, 2, 2, false},
    {"rotated.png", 10, 6, 0, 0, 10, 6, 16, 2, true},
    {"trimmed.png", 16, 14, 3, 2, 9, 8, 2, 14, false},
    {"both.png", 14, 12, 1, 3, 8, 6, 24, 2, true},
};

// The original picture: transparent outside its trimmed box, every pixel of
// the box its own colour (and each frame its own colours).
Picture original(const FrameSpec& spec, int seed)
{
    Picture picture = testsupport::solidPicture(spec.sourceW, spec.sourceH, kClear);
    for (int y = 0; y < spec.trimH; ++y)
        for (int x = 0; x < spec.trimW; ++x)
            picture.at(spec.trimX + x, spec.trimY + y) =
                Rgba{static_cast<unsigned char>(40 + x * 17), static_cast<unsigned char>(30 + y * 23),
                     static_cast<unsigned char>(60 * seed + 10), 255};
    return picture;
}

// The sheet: each trimmed box stored at (x, y), turned clockwise when
// rotated; transparent around.
Picture sheetPicture()
{
    Picture sheet = testsupport::solidPicture(40, 30, kClear);
    int seed = 0;
    for (const FrameSpec& spec : kFrames) {
        const Picture from = original(spec, seed++);
        for (int v = 0; v < spec.trimH; ++v)
            for (int u = 0; u < spec.trimW; ++u) {
                const Rgba texel = from.at(spec.trimX + u, spec.trimY + v);
                if (spec.rotated)
                    sheet.at(spec.x + spec.trimH - 1 - v, spec.y + u) = texel;
                else
                    sheet.at(spec.x + u, spec.y + v) = texel;
            }
    }
    return sheet;
}

std::string frameFields(const FrameSpec& f)
{
    auto box = [](int x, int y, int w, int h) {
        return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"w\":" + std::to_string(w) +
               ",\"h\":" + std::to_string(h) + "}";
    };
    return "\"frame\":" + box(f.x, f.y, f.trimW, f.trimH) + ",\"rotated\":" + (f.rotated ? "true" : "false") +
           ",\"trimmed\":" + (f.trimmed() ? "true" : "false") +
           ",\"spriteSourceSize\":" + box(f.trimX, f.trimY, f.trimW, f.trimH) +
           ",\"sourceSize\":{\"w\":" + std::to_string(f.sourceW) + ",\"h\":" + std::to_string(f.sourceH) + "}";
}

std::string hashJson()
{
    std::string frames;
    for (const FrameSpec& f : kFrames)
        frames += (frames.empty() ? "" : ",") + ("\"" + f.name + "\":{" + frameFields(f) + "}");
    return "{\"frames\":{" + frames + "},\"meta\":{\"image\":\"sheet.png\",\"size\":{\"w\":40,\"h\":30}}}";
}

std::string arrayJson()
{
    std::string frames;
    for (const FrameSpec& f : kFrames)
        frames += (frames.empty() ? "" : ",") + ("{\"filename\":\"" + f.name + "\"," + frameFields(f) + "}");
    return "{\"frames\":[" + frames + "],\"meta\":{\"image\":\"sheet.png\"}}";
}

// The largest difference of any colour channel between two frames.
long lineCount(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

class SpriteSheetTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(testsupport::writePng("sheet.png", sheetPicture()));
        int seed = 0;
        for (const FrameSpec& spec : kFrames)
            ASSERT_TRUE(testsupport::writePng(spec.name, original(spec, seed++)));
        ASSERT_TRUE(testsupport::writeFile("hash.json", hashJson()));
        ASSERT_TRUE(testsupport::writeFile("array.json", arrayJson()));
        empty = drawFrame();
    }

    // Draws sprite alone, centred on (180, 320), and takes it away again.
    Frame drawAlone(Sprite* sprite)
    {
        sprite->setPosition(180, 320);
        scene->addChild(sprite);
        const Frame frame = drawFrame();
        scene->removeAllChildren(true);
        return frame;
    }

    testsupport::TempDir dir;
    Frame empty;
};

} // namespace

TEST_F(SpriteSheetTest, EveryFrameDrawsUprightAtItsUntrimmedPlaceAsItsPictureDoesAlone)
{
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("hash.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    EXPECT_EQ(sheet->getFrameNames(),
              (std::vector<std::string>{"both.png", "plain.png", "rotated.png", "trimmed.png"}));
    for (const FrameSpec& spec : kFrames) {
        SCOPED_TRACE(spec.name);
        const Frame alone = drawAlone(Sprite::create(spec.name));
        ASSERT_NE(testsupport::largestColourDifference(alone, empty), 0);
        Sprite* fromSheet = Sprite::createFromSheet(sheet.get(), spec.name);
        EXPECT_EQ(Rect(Vec2(), fromSheet->getContentSize()), Rect(0, 0, spec.sourceW, spec.sourceH));
        EXPECT_EQ(testsupport::largestColourDifference(drawAlone(fromSheet), alone), 0);

        // Mirrored, the trimmed part moves to its mirrored place.
        for (int flips = 1; flips < 4; ++flips) {
            SCOPED_TRACE(flips == 1 ? "flipX" : flips == 2 ? "flipY" : "both flips");
            Frame drawn[2];
            for (int framed = 0; framed < 2; ++framed) {
                Sprite* sprite = framed ? Sprite::createFromSheet(sheet.get(), spec.name) : Sprite::create(spec.name);
                sprite->setFlipX(flips & 1);
                sprite->setFlipY(flips & 2);
                drawn[framed] = drawAlone(sprite);
            }
            EXPECT_EQ(testsupport::largestColourDifference(drawn[0], drawn[1]), 0);
        }
    }
}

TEST_F(SpriteSheetTest, BothFormsLoadTheSameFrames)
{
    const RefPtr<SpriteSheet> hash(SpriteSheet::create("hash.json"));
    const RefPtr<SpriteSheet> array(SpriteSheet::create("array.json"));
    ASSERT_TRUE(hash->isLoaded()) << hash->getError();
    ASSERT_TRUE(array->isLoaded()) << array->getError();
    EXPECT_EQ(hash->getTexture2D(), array->getTexture2D()); // one picture, cached once
    EXPECT_EQ(hash->getFrameNames(), array->getFrameNames());
    for (const FrameSpec& spec : kFrames) {
        SCOPED_TRACE(spec.name);
        const SpriteSheet::Frame* a = hash->getFrame(spec.name);
        const SpriteSheet::Frame* b = array->getFrame(spec.name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->region, b->region);
        EXPECT_EQ(a->region, Rect(spec.x, spec.y, spec.trimW, spec.trimH));
        EXPECT_EQ(a->rotated, spec.rotated);
        EXPECT_EQ(b->rotated, spec.rotated);
        EXPECT_EQ(Rect(a->offset, a->sourceSize), Rect(b->offset, b->sourceSize));
        // The offset counts up from the bottom; the JSON counts down.
        EXPECT_EQ(Rect(a->offset, a->sourceSize),
                  Rect(spec.trimX, spec.sourceH - spec.trimY - spec.trimH, spec.sourceW, spec.sourceH));
    }
    EXPECT_FALSE(hash->hasFrame("missing.png"));
    EXPECT_EQ(hash->getFrame("missing.png"), nullptr);
}

TEST_F(SpriteSheetTest, FindsItsPictureBesideItsJsonFile)
{
    ASSERT_EQ(system("mkdir -p art && mv sheet.png hash.json art/"), 0);
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("art/hash.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    EXPECT_EQ(sheet->getTexture2D()->getFileName(), "art/sheet.png");
}

TEST_F(SpriteSheetTest, ASheetThatCannotBeUsedIsOneLineAndNothingDrawn)
{
    const std::string good = "\"frame\":{\"x\":2,\"y\":2,\"w\":12,\"h\":10}";
    auto sheetWith = [](const std::string& frame) {
        return "{\"frames\":{\"plain.png\":{" + frame + "}},\"meta\":{\"image\":\"sheet.png\"}}";
    };
    struct Case {
        const char* what;
        std::string json;
    };
    const Case cases[] = {
        {"not JSON", "{frames:"},
        {"empty file", ""},
        {"not an object", "[1, 2]"},
        {"no frames", "{\"meta\":{\"image\":\"sheet.png\"}}"},
        {"frames a number", "{\"frames\":3,\"meta\":{\"image\":\"sheet.png\"}}"},
        {"no meta", "{\"frames\":{}}"},
        {"image not a string", "{\"frames\":{},\"meta\":{\"image\":7}}"},
        {"frame without its box", sheetWith("\"rotated\":false")},
        {"box of a wrong type", sheetWith("\"frame\":[2,2,12,10]")},
        {"a width that is text", sheetWith("\"frame\":{\"x\":2,\"y\":2,\"w\":\"12\",\"h\":10}")},
        {"a fractional x", sheetWith("\"frame\":{\"x\":2.5,\"y\":2,\"w\":12,\"h\":10}")},
        {"a negative y", sheetWith("\"frame\":{\"x\":2,\"y\":-1,\"w\":12,\"h\":10}")},
        {"no width", sheetWith("\"frame\":{\"x\":2,\"y\":2,\"w\":0,\"h\":10}")},
        {"a huge height", sheetWith("\"frame\":{\"x\":2,\"y\":2,\"w\":12,\"h\":18446744073709551615}")},
        {"rotated not a bool", sheetWith(good + ",\"rotated\":\"yes\"")},
        {"trimmed without its place", sheetWith(good + ",\"trimmed\":true,\"sourceSize\":{\"w\":20,\"h\":20}")},
        {"trimmed place outside its source",
         sheetWith(good + ",\"trimmed\":true,\"spriteSourceSize\":{\"x\":10,\"y\":0,\"w\":12,\"h\":10},"
                          "\"sourceSize\":{\"w\":20,\"h\":20}}")},
        {"trimmed place of another size",
         sheetWith(good + ",\"trimmed\":true,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":11,\"h\":10},"
                          "\"sourceSize\":{\"w\":20,\"h\":20}}")},
        {"array entry without a name", "{\"frames\":[{" + good + "}],\"meta\":{\"image\":\"sheet.png\"}}"},
        {"array name twice", "{\"frames\":[{\"filename\":\"a\"," + good + "},{\"filename\":\"a\"," + good +
                                 "}],\"meta\":{\"image\":\"sheet.png\"}}"},
        {"a frame outside its picture", sheetWith("\"frame\":{\"x\":35,\"y\":2,\"w\":12,\"h\":10}")},
        {"a rotated frame outside its picture once turned",
         sheetWith("\"frame\":{\"x\":2,\"y\":2,\"w\":30,\"h\":10},\"rotated\":true")},
        {"a missing picture", "{\"frames\":{\"plain.png\":{" + good + "}},\"meta\":{\"image\":\"gone.png\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile("bad.json", c.json));
        testsupport::LogCapture log;
        const RefPtr<SpriteSheet> sheet(SpriteSheet::create("bad.json"));
        EXPECT_FALSE(sheet->isLoaded());
        EXPECT_FALSE(sheet->hasFrame("plain.png"));
        EXPECT_EQ(sheet->getTexture2D(), nullptr);
        EXPECT_FALSE(sheet->getError().empty());
        // Neither a sprite nor an animation of it adds a line or a pixel.
        Sprite* sprite = Sprite::createFromSheet(sheet.get(), "plain.png");
        Animation* animation = Animation::create();
        EXPECT_FALSE(animation->addFrameFromSheet(sheet.get(), "plain.png"));
        sprite->runAction(animation);
        EXPECT_EQ(testsupport::largestColourDifference(drawAlone(sprite), empty), 0);
        const std::string lines = log.err() + log.out();
        EXPECT_EQ(lineCount(lines), 1) << lines;
        EXPECT_NE(lines.find("bad.json"), std::string::npos) << lines;
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(SpriteSheet::create("never-written.json")->isLoaded());
    EXPECT_EQ(lineCount(log.err()), 1) << log.err();
}

// Neither the sheet nor the picture it names is read or waited on when it is
// a device, a FIFO or a folder.
TEST_F(SpriteSheetTest, ASheetOrItsPictureThatIsNotARegularFileIsRefusedAtOnceWithOneLine)
{
    for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
        SCOPED_TRACE(testsupport::describe(kind));
        const std::string json = "special-" + std::to_string(int(kind)) + ".json";
        const std::string picture = "special-" + std::to_string(int(kind)) + ".png";
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, json));
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, picture));
        ASSERT_TRUE(
            testsupport::writeFile("names-special.json", "{\"frames\":{},\"meta\":{\"image\":\"" + picture + "\"}}"));
        testsupport::LogCapture log;
        const testsupport::LoadGuard guard("loading " + json);
        const RefPtr<SpriteSheet> sheet(SpriteSheet::create(json));
        EXPECT_FALSE(sheet->isLoaded());
        EXPECT_EQ(sheet->getError(), "not a regular file");
        const RefPtr<SpriteSheet> naming(SpriteSheet::create("names-special.json"));
        EXPECT_FALSE(naming->isLoaded());
        EXPECT_NE(naming->getError().find("cannot be read (not a regular file)"), std::string::npos)
            << naming->getError();
        EXPECT_LT(guard.elapsed().count(), 1000);
        EXPECT_EQ(lineCount(log.err()), 2) << log.err();
        EXPECT_NE(log.err().find("[SpriteSheet]: " + json + " cannot be used: not a regular file"), std::string::npos)
            << log.err();
    }
}

TEST_F(SpriteSheetTest, ASheetOverItsCapIsToldSoAndOneAtTheCapIsRead)
{
    const std::size_t cap = std::size_t(16) << 20;
    // White space after the sheet is still JSON: exactly at the cap it loads.
    std::string text = hashJson();
    text.resize(cap, ' ');
    ASSERT_TRUE(testsupport::writeFile("at-cap.json", text));
    text.push_back(' ');
    ASSERT_TRUE(testsupport::writeFile("over-cap.json", text));
    EXPECT_TRUE(RefPtr<SpriteSheet>(SpriteSheet::create("at-cap.json"))->isLoaded());
    testsupport::LogCapture log;
    const RefPtr<SpriteSheet> over(SpriteSheet::create("over-cap.json"));
    EXPECT_FALSE(over->isLoaded());
    EXPECT_EQ(log.err(), "[SpriteSheet]: over-cap.json cannot be used: larger than the 16 MiB limit; the sheet is "
                         "empty\n");
}

// Frame names are the file's text: a name with a line end or a terminal
// escape in it must not split the line or reach the terminal.
TEST_F(SpriteSheetTest, FrameNamesInALineHaveTheirControlBytesEscaped)
{
    const std::string frame = "\"frame\":{\"x\":35,\"y\":2,\"w\":12,\"h\":10}";
    struct Case {
        const char* what;
        std::string json;
    };
    const Case cases[] = {
        {"outside its picture",
         "{\"frames\":{\"evil\\n\\u001b[31mname\":{" + frame + "}},\"meta\":{\"image\":\"sheet.png\"}}"},
        {"named twice", "{\"frames\":[{\"filename\":\"evil\\n\\u001b[31mname\"," + frame +
                            "},{\"filename\":\"evil\\n\\u001b[31mname\"," + frame +
                            "}],\"meta\":{\"image\":\"sheet.png\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile("evil.json", c.json));
        testsupport::LogCapture log;
        EXPECT_FALSE(RefPtr<SpriteSheet>(SpriteSheet::create("evil.json"))->isLoaded());
        EXPECT_EQ(lineCount(log.err()), 1) << log.err();
        EXPECT_EQ(log.err().find('\x1b'), std::string::npos) << log.err();
        EXPECT_NE(log.err().find("frame \"evil\\x0a\\x1b[31mname\""), std::string::npos) << log.err();
    }
}

TEST_F(SpriteSheetTest, AnUnknownFrameNameIsOneLineAndNothingDrawn)
{
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("hash.json"));
    ASSERT_TRUE(sheet->isLoaded());
    {
        testsupport::LogCapture log;
        EXPECT_EQ(
            testsupport::largestColourDifference(drawAlone(Sprite::createFromSheet(sheet.get(), "nope.png")), empty),
            0);
        EXPECT_EQ(lineCount(log.err()), 1) << log.err();
        EXPECT_NE(log.err().find("nope.png"), std::string::npos) << log.err();
    }
    testsupport::LogCapture log;
    Animation* animation = Animation::create();
    EXPECT_FALSE(animation->addFramesFromSheet(sheet.get(), {"plain.png", "nope.png"}));
    EXPECT_EQ(lineCount(log.err()), 1) << log.err();
}

// The sprite starts on one frame of the sheet; each step of the animation
// must show the next frame's region (not the whole sheet, not the last
// region on the new frame), and the end must give back the sprite's own.
TEST_F(SpriteSheetTest, AnimationFramesFromASheetSwitchRegionAndTexture)
{
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("array.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    std::vector<Frame> expected;
    for (const char* name : {"plain.png", "rotated.png", "trimmed.png", "both.png"})
        expected.push_back(drawAlone(Sprite::create(name)));
    // A frame from a loose file among them: its whole picture again.
    expected.push_back(drawAlone(Sprite::create("plain.png")));

    Animation* animation = Animation::create();
    ASSERT_TRUE(animation->addFramesFromSheet(sheet.get(), {"plain.png", "rotated.png", "trimmed.png"}));
    animation->addFrameFile("plain.png");
    animation->setPerFrameDelay(0.1f); // six steps
    animation->setLoops(-1);

    Sprite* sprite = Sprite::createFromSheet(sheet.get(), "both.png");
    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    sprite->runAction(animation);
    // A sprite steps its actions after its quad is drawn: what a step shows
    // is seen in the next frame.
    EXPECT_EQ(testsupport::largestColourDifference(drawFrame(), expected[3]), 0) << "before the first step";
    const int order[] = {0, 1, 2, 4, 0};
    for (int shown : order) {
        SCOPED_TRACE(shown);
        Frame frame;
        for (int step = 0; step < 6; ++step)
            frame = drawFrame();
        EXPECT_EQ(testsupport::largestColourDifference(frame, expected[shown]), 0);
        if (shown == 4) {
            // The pass-end check holds the last frame one delay longer.
            for (int step = 0; step < 6; ++step)
                frame = drawFrame();
            EXPECT_EQ(testsupport::largestColourDifference(frame, expected[4]), 0);
        }
    }
}

TEST_F(SpriteSheetTest, AFinishedAnimationGivesTheSpriteItsOwnFrameBack)
{
    const RefPtr<SpriteSheet> sheet(SpriteSheet::create("hash.json"));
    ASSERT_TRUE(sheet->isLoaded()) << sheet->getError();
    const Frame own = drawAlone(Sprite::create("trimmed.png"));
    Animation* animation = Animation::create();
    ASSERT_TRUE(animation->addFrameFromSheet(sheet.get(), "rotated.png"));
    animation->setPerFrameDelay(0.1f);
    animation->setLoops(0); // two passes
    Sprite* sprite = Sprite::createFromSheet(sheet.get(), "trimmed.png");
    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    sprite->runAction(animation);
    for (int step = 0; step < 40; ++step)
        drawFrame();
    EXPECT_EQ(testsupport::largestColourDifference(drawFrame(), own), 0);
    EXPECT_EQ(sprite->getTextureRect(), sheet->getFrame("trimmed.png")->region);
}
