/*
 * Draws sprites through the engine and compares single window pixels with colours worked out by
 * hand. The fixture writes a plain red picture and one with four coloured quadrants, which the
 * tests load by name, place mostly at (180, 320) and draw with drawFrame. Table-driven tests empty
 * the scene after each case, because a leftover sprite would show up in the next case's pixels.
 * Other tests follow action steps, object counts and texture references, where the autorelease
 * pool has to be drained before counts are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/base/ref.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "scene_actions.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::CountingAction;
using testsupport::Frame;
using testsupport::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255}; // the cleared background
// A colour buffer of 5-6-5 bits would quantise by up to 8; blending rounds.
constexpr int kTolerance = 10;

// A window pixel counted from the bottom-left corner, with y growing upwards.
struct Point {
    int x;
    int y;
};

::testing::AssertionResult colourIs(const Frame& frame, Point p, Rgba want)
{
    // Only red, green and blue are passed on, so the alpha of an expected colour has no effect on
    // the result.
    return testsupport::colourNear(frame, p.x, p.y, want.r, want.g, want.b, kTolerance);
}

class SpriteTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // 100 x 50, quadrants as seen upright.
        picture = testsupport::quadrantPicture(100, 50, kRed, kGreen, kBlue, kWhite);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its pictures.
        ASSERT_TRUE(testsupport::writePng("quadrants.png", picture));
        ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(100, 50, kRed)));
    }

    // Empties the scene between cases of one test.
    void clearScene()
    {
        // Removing the children drops the scene's references; draining the pool then drops those
        // still pending from autorelease.
        scene->removeAllChildren(true);
        testsupport::drainPool();
    }

    // Constructed with the fixture, so it exists before SetUp writes the pictures.
    testsupport::TempDir dir;
    // Kept after SetUp so that a test can write the same picture in another format.
    testsupport::Picture picture;
};

// A rectangle [left, right) x [bottom, top) in window pixels must be filled
// with colour up to `inset` pixels from its edges and end at them. (A
// magnified picture fades at its rim: its textures clamp against a
// transparent border.)
void expectRectangle(const Frame& frame, int left, int bottom, int right, int top, Rgba colour, int inset = 0)
{
    // Right and top are exclusive, hence the extra 1 on the inner corners. For 130, 295, 230, 345
    // without inset the corners probed are (130, 295) and (229, 344), and the middle is (180,
    // 320).
    const int midX = (left + right) / 2;
    const int midY = (bottom + top) / 2;
    const int l = left + inset, b = bottom + inset, r = right - 1 - inset, t = top - 1 - inset;
    for (Point inside : {Point{l, b}, Point{r, b}, Point{r, t}, Point{l, t}, Point{midX, midY}})
        EXPECT_TRUE(colourIs(frame, inside, colour)) << "inside";
    // These points ignore the inset: even where the rim may fade, the first pixel beyond each edge
    // has to be background.
    for (Point outside : {Point{left - 1, midY}, Point{right, midY}, Point{midX, bottom - 1}, Point{midX, top}})
        EXPECT_TRUE(colourIs(frame, outside, kBlack)) << "outside";
}

} // namespace

TEST_F(SpriteTest, CornersLandOnTheComputedPixels)
{
    struct Case {
        Vec2 anchor;
        int left, bottom, right, top;
    };
    // The anchor is the fraction of the picture that sits on the position. For (0.5, 0.5) the left
    // edge is 180 - 0.5 * 100 = 130 and the bottom edge is 320 - 0.5 * 50 = 295.
    const Case cases[] = {
        {Vec2(0.5f, 0.5f), 130, 295, 230, 345},
        {Vec2(0.0f, 0.0f), 180, 320, 280, 370}, // bottom-left corner on the position
        {Vec2(1.0f, 1.0f), 80, 270, 180, 320},  // top-right corner on the position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor (" << c.anchor.x << ", " << c.anchor.y << ")");
        Sprite* sprite = Sprite::create("red.png");
        EXPECT_EQ(sprite->getSize().x, 100.0f);
        EXPECT_EQ(sprite->getSize().y, 50.0f);
        sprite->setPosition(180, 320);
        sprite->setAnchorPoint(c.anchor);
        scene->addChild(sprite);
        expectRectangle(drawFrame(), c.left, c.bottom, c.right, c.top, kRed);
        // If the first case's sprite stayed, it would cover (180, 295) and (130, 320), which the
        // third case expects to be black.
        clearScene();
    }
}

TEST_F(SpriteTest, TurnsScalesAndMirrorsThePicture)
{
    // Each case pairs window points with the colour expected there. Black points lie just outside
    // the picture and catch a wrong size, pivot or direction of turn.
    struct Case {
        const char* what;
        Vec2 anchor;
        float rotation;
        Vec2 scale;
        bool flipX;
        bool flipY;
        std::vector<std::pair<Point, Rgba>> expected;
    };
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 one(1.0f, 1.0f);
    // Quadrant centres of the upright picture at (180, 320): left x 155,
    // right x 205, top y 332, bottom y 307.
    const Case cases[] = {
        {"upright",
         centre,
         0,
         one,
         false,
         false,
         {{{155, 332}, kRed}, {{205, 332}, kGreen}, {{155, 307}, kBlue}, {{205, 307}, kWhite}}},
        {"flipX mirrors left-right",
         centre,
         0,
         one,
         true,
         false,
         {{{155, 332}, kGreen}, {{205, 332}, kRed}, {{155, 307}, kWhite}, {{205, 307}, kBlue}}},
        {"flipY mirrors top-bottom",
         centre,
         0,
         one,
         false,
         true,
         {{{155, 332}, kBlue}, {{205, 332}, kWhite}, {{155, 307}, kRed}, {{205, 307}, kGreen}}},
        {"both flips turn by 180",
         centre,
         0,
         one,
         true,
         true,
         {{{155, 332}, kWhite}, {{205, 332}, kBlue}, {{155, 307}, kGreen}, {{205, 307}, kRed}}},
        // Counterclockwise about the bottom-left corner: the picture now
        // stands left of and above the position.
        {"rotation 90 about anchor (0, 0)",
         Vec2(0, 0),
         90,
         one,
         false,
         false,
         {{{167, 345}, kBlue},
          {{142, 345}, kRed},
          {{167, 395}, kWhite},
          {{142, 395}, kGreen},
          {{190, 345}, kBlack},
          {{167, 315}, kBlack},
          {{127, 345}, kBlack},
          {{167, 423}, kBlack}}},
        // Turned first, then stretched along the window's x axis: the
        // picture's height (now horizontal) doubles to 100, its width stays 100.
        {"scale (2, 1) after rotation 90",
         centre,
         90,
         Vec2(2, 1),
         false,
         false,
         {{{155, 295}, kRed},
          {{155, 345}, kGreen},
          {{205, 295}, kBlue},
          {{205, 345}, kWhite},
          {{135, 300}, kRed},
          {{225, 365}, kWhite},
          {{127, 300}, kBlack},
          {{233, 365}, kBlack},
          {{205, 266}, kBlack},
          {{155, 373}, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* sprite = Sprite::create("quadrants.png");
        sprite->setPosition(180, 320);
        sprite->setAnchorPoint(c.anchor);
        // A turn of 90 takes an offset (x, y) from the anchor to (-y, x). With anchor (0, 0) the
        // blue quadrant's centre (25, 12.5) goes to (-12.5, 25), which is the window point (167,
        // 345) in the table.
        sprite->setRotation(c.rotation);
        // The scale acts on the turned picture. Red's centre (-25, 12.5) turns to (-12.5, -25) and
        // stretches by (2, 1) to (-25, -25), which is (155, 295). Scaling before the turn would
        // put it near (167, 270).
        sprite->setScale(c.scale);
        // A flip exchanges the quadrants inside an unchanged rectangle, so the flip cases probe
        // the same four points and only the colours move.
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_EQ(sprite->getFlipX(), c.flipX);
        EXPECT_EQ(sprite->getFlipY(), c.flipY);
        scene->addChild(sprite);
        Frame frame = drawFrame();
        for (const auto& [point, colour] : c.expected)
            EXPECT_TRUE(colourIs(frame, point, colour));
        clearScene();
    }
}

TEST_F(SpriteTest, FollowsTheParentsTransform)
{
    // The parent turns the child's offset and its scale multiplies the
    // child's; the parent itself draws nothing.
    Node* parent = Node::create();
    parent->setPosition(180, 320);
    parent->setRotation(90);
    // The stretch along x does not move the child: its offset (20, 0) has already turned to (0,
    // 20). Scaling the offset before the turn would put the child at (180, 360) instead.
    parent->setScale(2.0f, 1.0f);
    Sprite* child = Sprite::create("quadrants.png");
    child->setPosition(20, 0); // lands at (180, 340) after the turn
    parent->addChild(child);
    scene->addChild(parent);
    Frame frame = drawFrame();
    // Same shape as "scale (2, 1) after rotation 90", 20 pixels higher.
    EXPECT_TRUE(colourIs(frame, {155, 315}, kRed));
    EXPECT_TRUE(colourIs(frame, {205, 365}, kWhite));
    // The child covers x from 130 to 230 and y from 290 to 390, so this point and the next lie
    // just beyond its left and right sides.
    EXPECT_TRUE(colourIs(frame, {127, 320}, kBlack));
    EXPECT_TRUE(colourIs(frame, {233, 385}, kBlack));
}

TEST_F(SpriteTest, OpacityBlendsAndTransparentTexelsLeaveTheBackground)
{
    ASSERT_TRUE(testsupport::writePng("blue.png", testsupport::solidPicture(10, 10, kBlue)));
    // Left half fully transparent (with a colour that would show if it
    // were drawn), right half opaque green.
    testsupport::Picture halves =
        testsupport::quadrantPicture(100, 50, Rgba{255, 0, 0, 0}, kGreen, Rgba{255, 0, 0, 0}, kGreen);
    ASSERT_TRUE(testsupport::writePng("halves.png", halves));

    struct Case {
        float opacity;
        Rgba left;
        Rgba right;
    };
    const Case cases[] = {
        {1.0f, kBlue, kGreen},
        {0.5f, kBlue, Rgba{0, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << c.opacity);
        Sprite* background = Sprite::create("blue.png");
        background->setPosition(180, 320);
        // Ten pixels times 30 give a 300 x 300 square, from (30, 170) to (330, 470). It reaches
        // well past the sprite on top, so the faded rim of the magnified picture stays away from
        // the probed points.
        background->setScale(30.0f);
        // Added before the sprite so that it is drawn first and lies underneath.
        scene->addChild(background);
        Sprite* sprite = Sprite::create("halves.png");
        sprite->setPosition(180, 320);
        // At 0.5, green over blue gives half of each, about (0, 128, 128). The left half has texel
        // alpha 0, so the blue stays whole at both opacities.
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        Frame frame = drawFrame();
        EXPECT_TRUE(colourIs(frame, {150, 320}, c.left));
        EXPECT_TRUE(colourIs(frame, {210, 320}, c.right));
        clearScene();
    }
}

TEST_F(SpriteTest, TheTintMultipliesThePicturesColours)
{
    // Quadrants at (180, 320): red top-left (155, 332), green top-right
    // (205, 332), blue bottom-left (155, 307), white bottom-right (205, 307).
    struct Case {
        Color3B tint;
        float opacity;
        // Expected results for the four quadrants, each named after its colour before tinting.
        Rgba red, green, blue, white;
    };
    // Each channel is multiplied by tint / 255, then opacity blends the result over black. With
    // tint (255, 128, 0), green becomes (0, 128, 0) and blue becomes black. With a blue tint at
    // 0.5, white becomes (0, 0, 255) and ends near (0, 0, 128).
    const Case cases[] = {
        {Color3B(), 1.0f, kRed, kGreen, kBlue, kWhite}, // white: unchanged
        {Color3B(255, 128, 0), 1.0f, kRed, Rgba{0, 128, 0, 255}, kBlack, Rgba{255, 128, 0, 255}},
        {Color3B(0, 0, 255), 0.5f, kBlack, kBlack, Rgba{0, 0, 128, 255}, Rgba{0, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tint (" << int(c.tint.r) << ", " << int(c.tint.g) << ", " << int(c.tint.b)
                                        << ") opacity " << c.opacity);
        Sprite* sprite = Sprite::create("quadrants.png");
        // A new sprite starts with a white tint, which leaves the picture unchanged.
        EXPECT_EQ(sprite->getColor().r, 255);
        EXPECT_EQ(sprite->getColor().g, 255);
        EXPECT_EQ(sprite->getColor().b, 255);
        sprite->setColor(c.tint);
        EXPECT_EQ(sprite->getColor().g, c.tint.g);
        sprite->setPosition(180, 320);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        Frame frame = drawFrame();
        EXPECT_TRUE(colourIs(frame, {155, 332}, c.red));
        EXPECT_TRUE(colourIs(frame, {205, 332}, c.green));
        EXPECT_TRUE(colourIs(frame, {155, 307}, c.blue));
        EXPECT_TRUE(colourIs(frame, {205, 307}, c.white));
        clearScene();
    }
}

TEST_F(SpriteTest, BmpAndPngOfOnePictureBothAppearUpright)
{
    ASSERT_TRUE(testsupport::writeBmp("quadrants.bmp", picture));
    Sprite* png = Sprite::create("quadrants.png");
    // Centres at 90 and 270 with a width of 100 give x ranges 40 to 140 and 220 to 320, so the two
    // pictures cannot cover each other.
    png->setPosition(90, 320);
    Sprite* bmp = Sprite::create("quadrants.bmp");
    bmp->setPosition(270, 320);
    // The BMP texture is rescaled to 128 x 64; the sprite keeps the picture's size.
    EXPECT_EQ(bmp->getSize().x, 100.0f);
    EXPECT_EQ(bmp->getSize().y, 50.0f);
    scene->addChild(png);
    scene->addChild(bmp);
    Frame frame = drawFrame();
    for (int centre : {90, 270}) {
        SCOPED_TRACE(centre == 90 ? "png" : "bmp");
        // BMP files usually store their rows from the bottom up and PNG files from the top down. A
        // mix-up would swap red with blue and green with white.
        EXPECT_TRUE(colourIs(frame, {centre - 25, 332}, kRed));
        EXPECT_TRUE(colourIs(frame, {centre + 25, 332}, kGreen));
        EXPECT_TRUE(colourIs(frame, {centre - 25, 307}, kBlue));
        EXPECT_TRUE(colourIs(frame, {centre + 25, 307}, kWhite));
        // The picture spans y from 295 to 345. A sprite sized from the 128 x 64 texture would span
        // 288 to 352 and cover both this point and the next.
        EXPECT_TRUE(colourIs(frame, {centre, 347}, kBlack));
        EXPECT_TRUE(colourIs(frame, {centre, 292}, kBlack));
    }
}

TEST_F(SpriteTest, InvisibleSpriteSkipsItsQuadActionsAndChildren)
{
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(180, 320);
    Sprite* child = Sprite::create("quadrants.png");
    // The offset counts from the parent's position, so the child is centred on (280, 320) and
    // starts at x 230, where the parent ends. The point (255, 332) therefore shows the child
    // alone.
    child->setPosition(100, 0);
    sprite->addChild(child);
    CountingAction* action = CountingAction::create();
    sprite->runAction(action);
    sprite->setVisible(false);
    scene->addChild(sprite);

    Frame frame = drawFrame();
    EXPECT_EQ(action->updates, 0);
    EXPECT_TRUE(colourIs(frame, {180, 320}, kBlack));
    EXPECT_TRUE(colourIs(frame, {255, 332}, kBlack));

    sprite->setVisible(true);
    frame = drawFrame();
    // One step, not two: the hidden frame is not made up for once the sprite is shown again.
    EXPECT_EQ(action->updates, 1);
    EXPECT_TRUE(colourIs(frame, {180, 320}, kRed));
    EXPECT_TRUE(colourIs(frame, {255, 332}, kRed)); // the child's top-left quadrant
}

TEST_F(SpriteTest, MissingPictureDrawsNoQuadButKeepsItsActionsAndChildren)
{
    Sprite* sprite = Sprite::create("no-such-picture.png");
    // A failed load still yields a sprite with a texture object; only its size is zero.
    ASSERT_NE(sprite->getTexture2D(), nullptr);
    EXPECT_EQ(sprite->getSize().x, 0.0f);
    EXPECT_EQ(sprite->getSize().y, 0.0f);
    sprite->setPosition(180, 320);
    Sprite* child = Sprite::create("red.png");
    // With no position of its own the child is centred on the parent's (180, 320) and covers x
    // from 130 to 230. Red at the centre thus comes from the child, and (120, 320) lies outside
    // it.
    sprite->addChild(child);
    CountingAction* action = CountingAction::create();
    sprite->runAction(action);
    scene->addChild(sprite);

    Frame frame = drawFrame();
    EXPECT_EQ(action->updates, 1);
    EXPECT_TRUE(colourIs(frame, {180, 320}, kRed));
    EXPECT_TRUE(colourIs(frame, {120, 320}, kBlack));
}

TEST_F(SpriteTest, ObjectCountFollowsLiveSprites)
{
    // The counter is global and already includes the engine's own objects, so only differences
    // from this value mean anything.
    const int before = Ref::s_objectcount;
    Sprite* sprites[3];
    for (Sprite*& sprite : sprites) {
        sprite = Sprite::create("red.png");
        scene->addChild(sprite);
    }
    // After this the scene's references alone keep the sprites alive, so removing one destroys it
    // at once and lowers the count. Its pointer in the array is dangling from then on.
    testsupport::drainPool();
    EXPECT_EQ(Ref::s_objectcount, before + 3);
    scene->removeChild(sprites[1], true);
    EXPECT_EQ(Ref::s_objectcount, before + 2);
}

TEST_F(SpriteTest, HoldsOneReferenceOnItsTexture)
{
    Sprite* sprite = Sprite::create("red.png");
    // The sprite is not in a scene yet, so without this reference the drain below would destroy
    // it.
    sprite->retain();
    Texture2D* red = sprite->getTexture2D();
    Texture2D* quadrants = TextureCache::getInstance()->addFile("quadrants.png");
    // Clears pending autoreleases so that the counts below show lasting owners only.
    testsupport::drainPool();
    EXPECT_EQ(red->getReferenceCount(), 2); // cache and sprite
    EXPECT_EQ(quadrants->getReferenceCount(), 1);

    // The swap moves one reference: red goes from 2 to 1 and quadrants from 1 to 2.
    sprite->setTexture2D(quadrants);
    EXPECT_EQ(sprite->getTexture2D(), quadrants);
    EXPECT_EQ(red->getReferenceCount(), 1);
    EXPECT_EQ(quadrants->getReferenceCount(), 2);

    // With the cache emptied the sprite holds the only reference; giving it
    // the same texture again must not let go of it.
    TextureCache::getInstance()->removeAllTextures();
    ASSERT_EQ(quadrants->getReferenceCount(), 1);
    // Releasing the old texture before retaining the new one would take the count from 1 to 0 and
    // destroy the texture being set.
    sprite->setTexture2D(quadrants);
    EXPECT_EQ(quadrants->getReferenceCount(), 1);
    EXPECT_EQ(quadrants->getRect().x, 100.0f);

    sprite->setPosition(180, 320);
    scene->addChild(sprite);
    // The scene took its own reference in addChild, so the test can give up the one from retain
    // and the sprite still gets drawn.
    sprite->release();
    EXPECT_TRUE(colourIs(drawFrame(), {155, 332}, kRed));
}

namespace {

// Draws its sprite the older way when the frame reaches it.
class Draw1Caller : public Node {
public:
    static Draw1Caller* create(Sprite* sprite)
    {
        Draw1Caller* caller = new Draw1Caller;
        caller->sprite = sprite;
        // The sprite is never added to the scene, so this reference keeps it alive until the frame
        // is drawn. The destructor gives it back without a null check, so callers have to be made
        // through create with a valid sprite.
        sprite->retain();
        caller->autorelease();
        return caller;
    }
    ~Draw1Caller() override { sprite->release(); }
    void draw() override
    {
        sprite->draw1();
        Node::draw();
    }
    Sprite* sprite = nullptr;
};

} // namespace

TEST_F(SpriteTest, OlderDrawScalesAboutThePictureCentreWithoutTurning)
{
    Sprite* sprite = Sprite::create("red.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(100, 100);
    // Unscaled, the picture spans (100, 100) to (200, 150). Doubling about its centre gives (50,
    // 75) to (250, 175), while doubling about the anchor would give (100, 100) to (300, 200).
    sprite->setScale(2.0f);
    sprite->setRotation(90); // ignored by draw1
    CountingAction* action = CountingAction::create();
    sprite->runAction(action);
    scene->addChild(Draw1Caller::create(sprite));
    // Centre (150, 125), 200 x 100.
    expectRectangle(drawFrame(), 50, 75, 250, 175, kRed, 2);
    // The scene walk reaches the caller and not the sprite, and draw1 itself does not step
    // actions.
    EXPECT_EQ(action->updates, 0);
}
