/*
 * Draws sprites, shapes, a label and a particle over a flat background under different blend
 * modes, reads pixels back and compares them with the same blend worked out on the CPU. The
 * fixture lays the background first, and its tests run twice, with quad batching on and off, so
 * both settings must give the same colours. Tests place nodes on a grid, draw a frame and pass a
 * pixel position to blendsTo, which takes its three expected levels from expectedChannel. The last
 * test works without the fixture and counts draw calls instead of colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "access/director_access.h"
#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/particleemitter.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/blendmode.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Rgba;

namespace {

// The label test needs a font at this path on the machine that runs it.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What is under every drawing, and what is drawn over it (straight alpha).
const Rgba kUnder{200, 100, 50, 255};
const Rgba kTranslucent{60, 180, 240, 128};
// Same colours as kTranslucent, so a difference between their results comes from the alpha alone.
const Rgba kSolid{60, 180, 240, 255};
// kTranslucent with its colours multiplied by its alpha.
const Rgba kTranslucentPremultiplied{30, 90, 120, 128};
constexpr int kCell = 32;
// Leaves 8 pixels of background between cells of 32, so a cell's centre is well clear of its
// neighbours.
constexpr int kPitch = 40;

struct ModeCase {
    const char* name;
    BlendMode mode;
};

// A mode's place here is its column on the grid. The eight columns end at 8 + 7 * 40 + 32 = 320,
// inside the 360 wide background; a tenth column would run off it.
const ModeCase kModes[] = {
    {"normal", BlendMode::Normal},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},
    {"premultiplied", BlendMode::PremultipliedAlpha},
    {"opaque", BlendMode::Opaque},
    {"custom one, one", BlendMode::custom(BlendFactor::One, BlendFactor::One)},
    {"custom zero, source colour", BlendMode::custom(BlendFactor::Zero, BlendFactor::SourceColor)},
};

// One channel by the formulas of BlendMode's comment, in levels: s the
// source (premultiplied for that mode), a its alpha, d the destination.
int expectedChannel(const BlendMode& mode, int sourceLevel, int alphaLevel, int underLevel)
{
    const double s = sourceLevel / 255.0;
    const double a = alphaLevel / 255.0;
    const double d = underLevel / 255.0;
    double out = 0.0;
    // A kind with no case here would leave out at 0 and so expect black; a new kind needs its own
    // formula.
    switch (mode.kind) {
    case BlendMode::Kind::Normal:
        // Translucent red over the background: 60 * 128 / 255 is 30.1, plus 200 * 127 / 255, 99.6,
        // gives 130.
        out = s * a + d * (1 - a);
        break;
    case BlendMode::Kind::Additive:
        out = d + s * a;
        break;
    case BlendMode::Kind::Multiply:
        // The alpha fades between the untouched background and the product, so white (s = 1) gives
        // d back at every alpha. Translucent red gives 99.6 + 23.6, rounded to 123.
        out = d * (1 - a) + s * d * a;
        break;
    case BlendMode::Kind::Screen:
        out = d + s * a * (1 - d);
        break;
    case BlendMode::Kind::PremultipliedAlpha:
        out = s + d * (1 - a);
        break;
    case BlendMode::Kind::Opaque:
        out = s;
        break;
    case BlendMode::Kind::Custom:
        // Covers just the two custom pairs in kModes, told apart by the destination factor.
        // Neither weighs by alpha: red 60 over 200 gives 260 before clamping for the first, and 47
        // for the second. Another pair in the table needs its formula added here.
        out = mode.destination == BlendFactor::One ? s + d : d * s;
        break;
    }
    // Sums above full brightness are cut to 255, as a framebuffer with 8 bits a channel does.
    return static_cast<int>(std::lround(std::min(out, 1.0) * 255.0));
}

::testing::AssertionResult blendsTo(const Frame& frame, int x, int y, const BlendMode& mode, const Rgba& source)
{
    // Alpha serves only as a weight and is not compared itself. The tolerance of one level allows
    // for rounding on the way through GL.
    return testsupport::colourNear(frame, x, y, expectedChannel(mode, source.r, source.a, kUnder.r),
                                   expectedChannel(mode, source.g, source.a, kUnder.g),
                                   expectedChannel(mode, source.b, source.a, kUnder.b), 1);
}

// The bool parameter is the quad batching setting.
class BlendModeTest : public testsupport::EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // Must come first, since the lines below use the running Director and the scene.
        EngineTest::SetUp();
        PlenkoTestAccess<Director>::setQuadBatching(Director::getInstance(), GetParam());
        // Added before any node of a test, so it lies under all of them and every formula has a
        // known destination.
        DrawNode* under = DrawNode::create();
        under->drawRect(Vec2(0, 0), Vec2(360, 640), Color4B(kUnder.r, kUnder.g, kUnder.b, 255));
        scene->addChild(under);
    }

    // Writes a one-colour picture of one cell and returns its path. A failed write is reported
    // with EXPECT, because the fatal ASSERT form cannot be used in a function that returns a
    // value.
    std::string picture(const std::string& name, const Rgba& colour)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testsupport::writePng(path, testsupport::solidPicture(kCell, kCell, colour)));
        return path;
    }

    Sprite* spriteAt(const std::string& path, int column, int row, const BlendMode& mode)
    {
        Sprite* sprite = Sprite::create(path);
        // With the anchor in the corner, the position is the cell's corner: column 2, row 1 starts
        // at (88, 48) and has its centre at (104, 64).
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(static_cast<float>(8 + column * kPitch), static_cast<float>(8 + row * kPitch)));
        sprite->setBlendMode(mode);
        scene->addChild(sprite);
        return sprite;
    }

    testsupport::TempDir dir;
};

} // namespace

// Every mode in one frame, side by side, so each change of mode is a batch
// boundary; a row each for a translucent picture, an opaque one (which fill
// saving would draw unblended under the normal mode) and a shape.
TEST_P(BlendModeTest, EachModeOverAKnownBackgroundFollowsItsFormula)
{
    const std::string translucent = picture("translucent.png", kTranslucent);
    const std::string premultiplied = picture("premultiplied.png", kTranslucentPremultiplied);
    const std::string solid = picture("solid.png", kSolid);
    int column = 0;
    for (const ModeCase& c : kModes) {
        // This mode expects colours already multiplied by alpha, so it gets the premultiplied
        // picture; its red, 30 + 99.6, comes to 130, as straight alpha does under the normal mode.
        const bool premultipliedMode = c.mode == BlendMode::PremultipliedAlpha;
        spriteAt(premultipliedMode ? premultiplied : translucent, column, 0, c.mode);
        spriteAt(solid, column, 1, c.mode);
        DrawNode* shape = DrawNode::create();
        shape->drawRect(Vec2(static_cast<float>(8 + column * kPitch), 8 + 2 * kPitch), Vec2(kCell, kCell),
                        premultipliedMode ? Color4B(30, 90, 120, 128) : Color4B(60, 180, 240, 128));
        shape->setBlendMode(c.mode);
        scene->addChild(shape);
        ++column;
    }

    const Frame frame = drawFrame();
    // The second pass walks kModes in the same order, so each column meets the mode it was drawn
    // with.
    column = 0;
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.name);
        const bool premultipliedMode = c.mode == BlendMode::PremultipliedAlpha;
        const int x = 8 + column * kPitch + kCell / 2;
        EXPECT_TRUE(
            blendsTo(frame, x, 8 + kCell / 2, c.mode, premultipliedMode ? kTranslucentPremultiplied : kTranslucent));
        EXPECT_TRUE(blendsTo(frame, x, 8 + kPitch + kCell / 2, c.mode, kSolid));
        EXPECT_TRUE(blendsTo(frame, x, 8 + 2 * kPitch + kCell / 2, c.mode,
                             premultipliedMode ? kTranslucentPremultiplied : kTranslucent));
        ++column;
    }
}

// A sprite's opacity is the alpha the formulas weigh by; under the
// premultiplied mode it scales the picture's colours too.
TEST_P(BlendModeTest, OpacityWeighsTheSourceAsItsAlpha)
{
    const std::string solid = picture("solid.png", kSolid);
    const std::string premultiplied = picture("premultiplied.png", kTranslucentPremultiplied);
    spriteAt(solid, 0, 0, BlendMode::Additive)->setOpacity(0.5f);
    spriteAt(solid, 1, 0, BlendMode::Multiply)->setOpacity(0.5f);
    spriteAt(premultiplied, 2, 0, BlendMode::PremultipliedAlpha)->setOpacity(0.5f);

    const Frame frame = drawFrame();
    // Half of 255 is 127.5, taken as 128; the tolerance in blendsTo covers a result one level
    // away.
    const Rgba halfSolid{kSolid.r, kSolid.g, kSolid.b, 128};
    EXPECT_TRUE(blendsTo(frame, 8 + kCell / 2, 24, BlendMode::Additive, halfSolid));
    EXPECT_TRUE(blendsTo(frame, 8 + kPitch + kCell / 2, 24, BlendMode::Multiply, halfSolid));
    // Half opacity halves all four channels of (30, 90, 120, 128). Were only the alpha scaled, red
    // would come out about 15 levels too bright.
    EXPECT_TRUE(blendsTo(frame, 8 + 2 * kPitch + kCell / 2, 24, BlendMode::PremultipliedAlpha, Rgba{15, 45, 60, 64}));
}

// The mode is a node's own: a child keeps the normal mode under an additive
// parent until the parent hands its mode down.
TEST_P(BlendModeTest, ChildrenTakeTheirParentsModeOnlyWhenHandedDown)
{
    const std::string translucent = picture("translucent.png", kTranslucent);
    Sprite* parent = spriteAt(translucent, 0, 0, BlendMode::Additive);
    Sprite* child = Sprite::create(translucent);
    child->setAnchorPoint(Vec2(0, 0));
    // Relative to the parent, which puts the child in the next cell, beside the parent and not
    // over it.
    child->setPosition(Vec2(kPitch, 0));
    parent->addChild(child);

    const Frame own = drawFrame();
    EXPECT_TRUE(blendsTo(own, 8 + kCell / 2, 24, BlendMode::Additive, kTranslucent));
    EXPECT_TRUE(blendsTo(own, 8 + kPitch + kCell / 2, 24, BlendMode::Normal, kTranslucent));

    parent->setBlendModeWithChildren(BlendMode::Screen);
    EXPECT_EQ(child->getBlendMode(), BlendMode::Screen);
    const Frame handed = drawFrame();
    // Green tells the modes apart: screen gives 155, additive 190 and normal 140.
    EXPECT_TRUE(blendsTo(handed, 8 + kCell / 2, 24, BlendMode::Screen, kTranslucent));
    EXPECT_TRUE(blendsTo(handed, 8 + kPitch + kCell / 2, 24, BlendMode::Screen, kTranslucent));
}

// Labels and particles blend by their node's mode as well: white glyphs
// multiplied over the background leave it as it was, drawn normally they
// show white; an additive particle brightens what is under it.
TEST_P(BlendModeTest, LabelsAndParticlesTakeTheirNodesMode)
{
    Text* label = Text::create("HHHH", kSystemFont);
    label->setFontSize(40);
    label->setPosition(Vec2(180, 320));
    label->setBlendMode(BlendMode::Multiply);
    scene->addChild(label);

    // Finds the highest blue level in a box around the label. Blue is the background's darkest
    // channel, 50, so white glyphs stand out most there, and no exact glyph position is needed.
    const auto brightest = [](const Frame& frame) {
        int most = 0;
        for (int y = 280; y < 360; ++y)
            for (int x = 80; x < 280; ++x)
                most = std::max(most, static_cast<int>(frame.channel(x, y, 2)));
        return most;
    };
    EXPECT_LE(brightest(drawFrame()), kUnder.b + 1) << "multiplying by white changes nothing";
    label->setBlendMode(BlendMode::Normal);
    EXPECT_GE(brightest(drawFrame()), 250) << "the glyphs are drawn white";
    // Taken out so that only the background lies under the particle.
    label->removeFromParent();

    ParticleEmitter* sparks = ParticleEmitter::create(picture("spark.png", kSolid));
    sparks->setPosition(Vec2(180, 500));
    sparks->setBlendMode(BlendMode::Additive);
    sparks->burst(1);
    scene->addChild(sparks);
    const Frame frame = drawFrame();
    // The opaque source drives every channel past the limit (260, 280 and 290), so white is
    // expected; the normal mode would show 60, 180, 240.
    EXPECT_TRUE(blendsTo(frame, 180, 500, BlendMode::Additive, kSolid));
}

INSTANTIATE_TEST_SUITE_P(BatchedAndOneAtATime, BlendModeTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence no spaces.
                             return info.param ? "batched" : "one_at_a_time";
                         });

// A run of one mode goes to GL in one call; each change of mode starts
// another.
TEST(BlendModeBatches, ARunOfOneModeIsOneDrawCall)
{
    testsupport::startEngine();
    testsupport::TempDir dir;
    Scene* scene = new Scene;
    Director::getInstance()->runWithScene(scene);
    const std::string path = dir.file("translucent.png");
    ASSERT_TRUE(testsupport::writePng(path, testsupport::solidPicture(kCell, kCell, kTranslucent)));
    // Three runs: three additive, two normal, one additive. The last cannot join the first run,
    // because the normal sprites are drawn between them.
    const BlendMode order[] = {BlendMode::Additive, BlendMode::Additive, BlendMode::Additive,
                               BlendMode::Normal,   BlendMode::Normal,   BlendMode::Additive};
    // One picture for all six, so the texture never changes and only the mode can split a batch.
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::create(path);
        sprite->setPosition(Vec2(static_cast<float>(30 + 50 * i), 100));
        sprite->setBlendMode(order[i]);
        scene->addChild(sprite);
    }
    testsupport::runFrame();
    // No fixture means no background rectangle, which would add to both counts.
    EXPECT_EQ(Director::getInstance()->getFrameCounters().drawCalls, 3);
    EXPECT_EQ(Director::getInstance()->getFrameCounters().quads, 6);
    testsupport::endEngine();
}
