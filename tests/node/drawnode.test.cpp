/*
 * Checks DrawNode by drawing real frames and reading single pixels back. Each test builds shapes,
 * adds their nodes to the scene, draws a frame and compares chosen points with expected colours,
 * usually one point just inside an edge and one just outside it. The tests cover the shapes'
 * extents, the node's own and its parent's transform, the drawing order, and shapes that must
 * leave no trace. Points are given in the same coordinates as node positions, with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/color4b.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;

namespace {

struct Rgb {
    int r, g, b;
};

// The Rgb constants are colours expected in the frame, which has a black background; the Color4B
// ones are fills handed to the shapes and carry an alpha.
const Rgb kBlack{0, 0, 0};
const Rgb kRedRgb{255, 0, 0};
const Rgb kGreenRgb{0, 255, 0};
const Rgb kBlueRgb{0, 0, 255};
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
// Blending rounds, and a 5-6-5 colour buffer would quantise by up to 8.
constexpr int kTolerance = 10;

struct Point {
    int x;
    int y;
};

// One pixel of the frame and the colour it must have, within kTolerance per channel.
struct Expected {
    Point at;
    Rgb colour;
};

::testing::AssertionResult colourIs(const Frame& frame, Point p, Rgb want)
{
    return testsupport::colourNear(frame, p.x, p.y, want.r, want.g, want.b, kTolerance);
}

void expectPixels(const Frame& frame, const std::vector<Expected>& expected)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports all the wrong points of a
    // frame.
    for (const Expected& e : expected)
        EXPECT_TRUE(colourIs(frame, e.at, e.colour));
}

class DrawNodeTest : public testsupport::EngineTest {
protected:
    void clearScene()
    {
        // Removing with cleanup gives up the scene's references, and draining the pool gives up
        // those still waiting there. The next case then starts from an empty scene.
        scene->removeAllChildren(true);
        testsupport::drainPool();
    }
};

} // namespace

TEST_F(DrawNodeTest, ShapesCoverTheirPixelsInTheNodesCoordinates)
{
    DrawNode* shapes = DrawNode::create();
    shapes->drawRect(Vec2(10, 20), Vec2(30, 40), kRed);
    shapes->drawLine(Vec2(100, 100), Vec2(200, 100), 10, kGreen);
    // The segment lies on y = x + 100, and a point's distance from it is |x - y + 100| / 1.41. For
    // (152, 248) that is about 2.8, inside the half thickness of 5; for (158, 242) it is about
    // 11.3, outside.
    shapes->drawLine(Vec2(100, 200), Vec2(200, 300), 10, kBlue);
    // Pixels count by their centres: (270, 470) is 20.5 away on both axes, 29.0 in all, and is
    // covered, while (272, 472) is 31.8 away and is not.
    shapes->drawCircle(Vec2(250, 450), 30, kRed);
    scene->addChild(shapes);

    expectPixels(drawFrame(), {
                                  // Rectangle: pixels 10..39 by 20..59.
                                  {{10, 20}, kRedRgb},
                                  {{39, 59}, kRedRgb},
                                  {{9, 40}, kBlack},
                                  {{40, 40}, kBlack},
                                  {{25, 19}, kBlack},
                                  {{25, 60}, kBlack},
                                  // Level line: 10 thick about y = 100, ends flush.
                                  {{100, 95}, kGreenRgb},
                                  {{199, 104}, kGreenRgb},
                                  {{150, 94}, kBlack},
                                  {{150, 105}, kBlack},
                                  {{99, 100}, kBlack},
                                  {{200, 100}, kBlack},
                                  // Diagonal line: 5 either side of the segment.
                                  {{150, 250}, kBlueRgb},
                                  {{152, 248}, kBlueRgb},
                                  {{158, 242}, kBlack},
                                  {{142, 258}, kBlack},
                                  // Circle of radius 30.
                                  {{250, 450}, kRedRgb},
                                  {{278, 450}, kRedRgb},
                                  {{281, 450}, kBlack},
                                  {{270, 470}, kRedRgb},
                                  {{272, 472}, kBlack},
                                  {{250, 421}, kRedRgb},
                                  {{250, 418}, kBlack},
                              });
}

TEST_F(DrawNodeTest, MovesTurnsScalesAndFadesLikeASprite)
{
    struct Case {
        const char* what;
        Vec2 position;
        // In degrees, counterclockwise.
        float rotation;
        // The scale acts after the rotation, along the window's axes. Turned by 90, the bar covers
        // x 170 to 180 and y 320 to 360, and (2, 1) widens it to x 160 to 180. Scaling first would
        // make it 80 high instead, leaving (165, 340) black and (175, 362) green.
        Vec2 scale;
        // Multiplied with the fill's alpha. Over black, 0.5 turns red 255 into about 128, and with
        // a fill alpha of 128 it becomes 255 x 0.5 x 128/255 = 64.
        float opacity;
        Color4B fill;
        std::vector<Expected> expected;
    };
    // The shape: a 40 x 10 rectangle from the node's origin.
    const Case cases[] = {
        {"moved",
         Vec2(180, 320),
         0,
         Vec2(1, 1),
         1,
         kGreen,
         {{{181, 321}, kGreenRgb},
          {{219, 329}, kGreenRgb},
          {{179, 325}, kBlack},
          {{220, 325}, kBlack},
          {{200, 330}, kBlack}}},
        // Counterclockwise about the node's origin: the bar stands up, left
        // of the position.
        {"turned 90",
         Vec2(180, 320),
         90,
         Vec2(1, 1),
         1,
         kGreen,
         {{{175, 340}, kGreenRgb},
          {{171, 358}, kGreenRgb},
          {{181, 340}, kBlack},
          {{175, 362}, kBlack},
          {{175, 318}, kBlack},
          {{168, 340}, kBlack}}},
        // Turned first, then stretched along the window's x axis.
        {"scale (2, 1) after turning 90",
         Vec2(180, 320),
         90,
         Vec2(2, 1),
         1,
         kGreen,
         {{{165, 340}, kGreenRgb}, {{161, 340}, kGreenRgb}, {{158, 340}, kBlack}, {{175, 362}, kBlack}}},
        {"faded by the opacity", Vec2(180, 320), 0, Vec2(1, 1), 0.5f, kRed, {{{200, 325}, {128, 0, 0}}}},
        {"opacity times the colour's alpha",
         Vec2(180, 320),
         0,
         Vec2(1, 1),
         0.5f,
         Color4B(255, 0, 0, 128),
         {{{200, 325}, {64, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawNode* shapes = DrawNode::create();
        // The shape is given in the node's own coordinates, so the transform set afterwards still
        // applies to it.
        shapes->drawRect(Vec2(0, 0), Vec2(40, 10), c.fill);
        shapes->setPosition(c.position);
        shapes->setRotation(c.rotation);
        shapes->setScale(c.scale);
        shapes->setOpacity(c.opacity);
        scene->addChild(shapes);
        expectPixels(drawFrame(), c.expected);
        // Without this the shapes of earlier cases would stay on screen and cover points that must
        // be black here.
        clearScene();
    }
}

TEST_F(DrawNodeTest, FollowsItsParentsTransform)
{
    // A parent at (100, 100), turned 90 and scaled 2: the child's position
    // (50, 0) turns to (0, 50) and is not scaled; its shape turns and scales.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    DrawNode* shapes = DrawNode::create();
    // If the parent's scale also applied to this offset, the bar would start at y = 200 and (95,
    // 170) would be black.
    shapes->setPosition(50, 0);
    // Scaled by 2 the shape is 40 x 10, and turned by 90 it covers x 90 to 100 and y 150 to 190.
    // The points checked lie just inside and just outside those edges.
    shapes->drawRect(Vec2(0, 0), Vec2(20, 5), kBlue);
    parent->addChild(shapes);
    scene->addChild(parent);

    // The bar, 10 wide and 40 high, stands left of (100, 150).
    expectPixels(drawFrame(), {{{95, 170}, kBlueRgb},
                               {{91, 188}, kBlueRgb},
                               {{101, 170}, kBlack},
                               {{88, 170}, kBlack},
                               {{95, 148}, kBlack},
                               {{95, 192}, kBlack}});
}

TEST_F(DrawNodeTest, DrawsInTreeOrderAndItsShapesInTheOrderAdded)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng("red.png", testsupport::solidPicture(40, 40, {255, 0, 0, 255})));

    // Shapes of one node: the later lies on top.
    DrawNode* first = DrawNode::create();
    // The two rectangles overlap for x 20 to 40, which is 40 to 60 on screen. The point (50, 530)
    // lies in that overlap and tells which one is on top.
    first->drawRect(Vec2(0, 0), Vec2(40, 40), kGreen);
    first->drawRect(Vec2(20, 0), Vec2(40, 40), kBlue);
    first->setPosition(20, 500);
    // A DrawNode added after a sprite covers the sprite; a DrawNode's
    // children lie above its shapes.
    Sprite* below = Sprite::create("red.png");
    // A sprite is centred on its position, so this one covers 180 to 220 by 480 to 520. The
    // DrawNode at the same position starts its rectangle there and hides only the upper right
    // quarter, so (190, 490) stays red.
    below->setPosition(200, 500);
    DrawNode* above = DrawNode::create();
    above->drawRect(Vec2(0, 0), Vec2(20, 20), kGreen);
    above->setPosition(200, 500);
    Sprite* child = Sprite::create("red.png");
    // The 40 pixel picture shrinks to 10 and sits around (30, 510) on screen, well inside the
    // green and away from the other points checked.
    child->setScale(0.25f);
    first->addChild(child);
    child->setPosition(10, 10);
    scene->addChild(first);
    scene->addChild(below);
    scene->addChild(above);

    expectPixels(drawFrame(), {
                                  {{25, 530}, kGreenRgb},
                                  {{50, 530}, kBlueRgb},
                                  {{30, 510}, kRedRgb}, // the child, over the green
                                  {{210, 510}, kGreenRgb},
                                  {{190, 490}, kRedRgb},
                              });
}

TEST_F(DrawNodeTest, ClearedInvisibleOrDegenerateShapesDrawNothing)
{
    DrawNode* cleared = DrawNode::create();
    cleared->drawRect(Vec2(10, 10), Vec2(50, 50), kRed);
    cleared->clear();
    DrawNode* hidden = DrawNode::create();
    hidden->drawRect(Vec2(100, 10), Vec2(50, 50), kRed);
    hidden->setVisible(false);
    DrawNode* degenerate = DrawNode::create();
    // Each of these shapes lacks one extent: a rectangle without width, a line without thickness,
    // a line without length and a circle without radius.
    degenerate->drawRect(Vec2(200, 10), Vec2(0, 50), kRed);
    degenerate->drawLine(Vec2(200, 100), Vec2(250, 100), 0, kRed);
    // With both ends equal the line has no direction, so its sides cannot be found by dividing by
    // its length.
    degenerate->drawLine(Vec2(200, 200), Vec2(200, 200), 10, kRed);
    degenerate->drawCircle(Vec2(200, 300), 0, kRed);
    for (DrawNode* node : {cleared, hidden, degenerate})
        scene->addChild(node);

    const Frame frame = drawFrame();
    // The shapes are all red on a black background, so the red channel alone shows any trace of
    // them. ASSERT stops at the first stray pixel instead of reporting thousands.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            ASSERT_EQ(frame.channel(x, y, 0), 0) << "(" << x << ", " << y << ")";

    // Cleared shapes are gone for good; new ones draw as usual.
    cleared->drawRect(Vec2(10, 10), Vec2(50, 50), kGreen);
    EXPECT_TRUE(colourIs(drawFrame(), {30, 30}, kGreenRgb));
}
