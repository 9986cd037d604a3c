#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/rect.h"
#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;

namespace {

// The table sine is exact to about 1e-4; corners lie up to ~150 px out.
constexpr float kTableError = 0.05f;

::testing::AssertionResult nearRect(const Rect& got, const Rect& want)
{
    const float error = std::max({std::fabs(got.x - want.x), std::fabs(got.y - want.y),
                                  std::fabs(got.width - want.width), std::fabs(got.height - want.height)});
    if (error <= kTableError)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << " x "
                                         << got.height << "), want (" << want.x << ", " << want.y << ", " << want.width
                                         << " x " << want.height << ")";
}

class BoundingBoxTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(testsupport::writePng("wide.png", testsupport::solidPicture(100, 50, {255, 0, 0, 255})));
        // The labels' default font, from the build's run folder or the system.
        std::string font = testsupport::readFile(testsupport::env("PLENKO_FONT_FILE"));
        if (font.empty())
            font = testsupport::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), font));
    }

    testsupport::TempDir dir;
};

} // namespace

// A 100 x 50 picture at (200, 300), turned and scaled as drawing does it:
// turned about the anchor, then stretched along the parent's axes.
TEST_F(BoundingBoxTest, SpriteBoxFollowsAnchorRotationAndScale)
{
    const float diagonal = 75.0f * std::sqrt(0.5f); // (50 + 25) * cos 45
    const float s30 = 0.5f;
    const float c30 = std::sqrt(0.75f);
    const struct {
        const char* what;
        Vec2 anchor;
        float rotation;
        Vec2 scale;
        Rect box;
    } cases[] = {
        {"centred", Vec2(0.5f, 0.5f), 0.0f, Vec2(1, 1), Rect(150, 275, 100, 50)},
        {"bottom-left anchor", Vec2(0, 0), 0.0f, Vec2(1, 1), Rect(200, 300, 100, 50)},
        {"top-right anchor", Vec2(1, 1), 0.0f, Vec2(1, 1), Rect(100, 250, 100, 50)},
        {"scaled", Vec2(0, 0), 0.0f, Vec2(2, 3), Rect(200, 300, 200, 150)},
        {"mirrored by a negative scale", Vec2(0, 0), 0.0f, Vec2(-1, 1), Rect(100, 300, 100, 50)},
        {"quarter turn, then stretched on x", Vec2(0.5f, 0.5f), 90.0f, Vec2(2, 1), Rect(150, 250, 100, 100)},
        {"quarter turn about a corner", Vec2(0, 0), 90.0f, Vec2(1, 1), Rect(150, 300, 50, 100)},
        {"eighth turn", Vec2(0.5f, 0.5f), 45.0f, Vec2(1, 1),
         Rect(200 - diagonal, 300 - diagonal, 2 * diagonal, 2 * diagonal)},
        // (100, 0) turns down to (100 c, -100 s), (0, 50) left to (50 s, 50 c).
        {"a twelfth turn clockwise", Vec2(0, 0), -30.0f, Vec2(1, 1),
         Rect(200, 300 - 100 * s30, 100 * c30 + 50 * s30, 100 * s30 + 50 * c30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* sprite = Sprite::create("wide.png");
        sprite->setPosition(200, 300);
        sprite->setAnchorPoint(c.anchor);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        EXPECT_TRUE(nearRect(sprite->getBoundingBox(), c.box));
        // Under no parent the parent's space is the window's.
        EXPECT_TRUE(nearRect(sprite->getGlobalBoundingBox(), c.box));
    }
}

// The parent's position and rotation move and turn the child, its scale
// only stretches it (child positions are not scaled): the local box stays
// in the parent's space, the global one is where the pixels go.
TEST_F(BoundingBoxTest, GlobalBoxAppliesEveryParentLocalBoxOnlyTheNodesOwn)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    scene->addChild(parent);
    Sprite* sprite = Sprite::create("wide.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 0);
    parent->addChild(sprite);
    Node* plain = Node::create();
    plain->setPosition(7, 8);
    plain->setRotation(33);
    plain->setScale(4);
    parent->addChild(plain);

    const struct {
        const char* what;
        float rotation;
        float scale;
        Rect global;
        Vec2 plainAt;
    } cases[] = {
        {"plain parent", 0, 1, Rect(110, 100, 100, 50), Vec2(107, 108)},
        {"turned parent", 90, 1, Rect(50, 110, 50, 100), Vec2(92, 107)},
        {"scaled parent", 0, 2, Rect(110, 100, 200, 100), Vec2(107, 108)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parent->setRotation(c.rotation);
        parent->setScale(c.scale);
        EXPECT_TRUE(nearRect(sprite->getBoundingBox(), Rect(10, 0, 100, 50)));
        EXPECT_TRUE(nearRect(sprite->getGlobalBoundingBox(), c.global));
        // A node without content: a point box where it is, whatever its
        // rotation and scale.
        EXPECT_TRUE(nearRect(plain->getBoundingBox(), Rect(7, 8, 0, 0)));
        EXPECT_TRUE(nearRect(plain->getGlobalBoundingBox(), Rect(c.plainAt, Vec2())));
        // The parent's box holds its own content only, not its children's.
        EXPECT_TRUE(nearRect(parent->getBoundingBox(), Rect(100, 100, 0, 0)));
    }
}

TEST_F(BoundingBoxTest, DrawNodeButtonAndLabelBoxes)
{
    // Shapes in the node's own space; the anchor point plays no part.
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(50, 60);
    shapes->setAnchorPoint(Vec2(1, 1));
    EXPECT_TRUE(nearRect(shapes->getBoundingBox(), Rect(50, 60, 0, 0)));
    shapes->drawRect(Vec2(10, 10), Vec2(20, 5), Color4B(255, 0, 0, 255));
    shapes->drawCircle(Vec2(0, 0), 5, Color4B(0, 255, 0, 255));
    EXPECT_TRUE(nearRect(shapes->getBoundingBox(), Rect(45, 55, 35, 20)));
    shapes->setScale(2);
    EXPECT_TRUE(nearRect(shapes->getBoundingBox(), Rect(40, 50, 70, 40)));
    shapes->clear();
    EXPECT_TRUE(nearRect(shapes->getBoundingBox(), Rect(50, 60, 0, 0)));

    // The normal picture where its sprite shows it: centred on the button,
    // whatever the button's own anchor point.
    Button* button = Button::create("wide.png", "wide.png", nullptr);
    button->setPosition(200, 300);
    button->setAnchorPoint(Vec2(0, 0));
    button->setScale(2);
    EXPECT_TRUE(nearRect(button->getBoundingBox(), Rect(100, 250, 200, 100)));
    Button* empty = new Button;
    EXPECT_TRUE(nearRect(empty->getBoundingBox(), Rect()));
    empty->release();

    // The line's laid-out size, placed by the anchor point.
    Text* label = Text::create("Hello");
    label->setPosition(100, 100);
    const Vec2 line = label->getContentSize();
    ASSERT_GT(line.x, 0.0f);
    EXPECT_TRUE(nearRect(label->getBoundingBox(), Rect(100 - line.x / 2, 85, line.x, 30)));
    label->setAnchorPoint(Vec2(0, 0));
    label->setString("Hello, world");
    const Rect longer = label->getBoundingBox();
    EXPECT_GT(longer.width, line.x); // measured again after the change
    EXPECT_TRUE(nearRect(longer, Rect(Vec2(100, 100), label->getContentSize())));
}

// What the frame shows: a turned, unevenly scaled sprite under a turned,
// scaled, moved parent. Every lit pixel lies in the reported global box, and
// the lit pixels reach each of its four edges.
TEST_F(BoundingBoxTest, GlobalBoxIsWhereTheSpriteIsDrawn)
{
    const struct {
        float parentRotation;
        float rotation;
        Vec2 scale;
        Vec2 anchor;
    } cases[] = {
        {20.0f, 17.0f, Vec2(1.5f, 1.2f), Vec2(0.3f, 0.6f)},
        {0.0f, -65.0f, Vec2(0.8f, 1.1f), Vec2(0.5f, 0.5f)},
        {-10.0f, 100.0f, Vec2(1.0f, 1.0f), Vec2(1.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        Node* parent = Node::create();
        parent->setPosition(180, 320);
        parent->setRotation(c.parentRotation);
        parent->setScale(1.1f);
        scene->addChild(parent);
        Sprite* sprite = Sprite::create("wide.png");
        sprite->setPosition(10, -5);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setAnchorPoint(c.anchor);
        parent->addChild(sprite);
        const Rect box = sprite->getGlobalBoundingBox();

        const Frame frame = drawFrame();
        ASSERT_TRUE(frame.captured());
        int left = frame.width, right = -1, bottom = frame.height, top = -1;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (frame.channel(x, y, 0) < 16)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                bottom = std::min(bottom, y);
                top = std::max(top, y + 1);
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        // Pixel x covers [x, x + 1): the lit span matches the box's edges to
        // within a pixel on every side.
        EXPECT_NEAR(left, box.getMinX(), 1.0f);
        EXPECT_NEAR(right, box.getMaxX(), 1.0f);
        EXPECT_NEAR(bottom, box.getMinY(), 1.0f);
        EXPECT_NEAR(top, box.getMaxY(), 1.0f);
        scene->removeAllChildren(true);
        testsupport::drainPool();
    }
}
