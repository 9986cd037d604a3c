/*
 * Checks the size a node reports as its content. The first test asks different kinds of node
 * through a const Node reference and compares the answer with a fixed size, with the content
 * rectangle and, where a kind has one, with its older getter. The second gives one label a series
 * of texts and fonts, measures it with no GL context current, then draws it and expects the drawn
 * line to have exactly the measured size. Both rely on the fixture having put the font and
 * pictures in place first.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "access/text_access.h"
#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"

using namespace plenko;

namespace {

using Access = PlenkoTestAccess<Text>;

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Nodes of every kind in a folder with two pictures and the default font.
class ContentSizeTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The font is written before the base SetUp starts, and the pictures after it. A failed
        // ASSERT here leaves SetUp at once, and googletest then skips the test body.
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), testsupport::readFile(kSans)));
        EngineTest::SetUp();
        ASSERT_TRUE(testsupport::writePng("wide.png", testsupport::solidPicture(100, 50, {255, 0, 0, 255})));
        ASSERT_TRUE(testsupport::writePng("small.png", testsupport::solidPicture(60, 40, {0, 255, 0, 255})));
    }

    // The label's size asked through a const reference while no GL context
    // is current on this thread: any GL call would go nowhere.
    static Vec2 sizeWithoutContext(const Text& label)
    {
        // The context is remembered and put back before the checks, because the caller goes on to
        // draw frames with it. The checks are EXPECT since the ASSERT macros need a function
        // returning void.
        GLFWwindow* window = glfwGetCurrentContext();
        glfwMakeContextCurrent(nullptr);
        const Vec2 size = label.getContentSize();
        const Rect rect = label.getContentRect();
        glfwMakeContextCurrent(window);
        EXPECT_EQ(rect.width, size.x);
        EXPECT_EQ(rect.height, size.y);
        return size;
    }

    testsupport::TempDir dir;
};

::testing::AssertionResult sameSize(const Vec2& got, const Vec2& want)
{
    // The comparison is exact, with no tolerance, so a measured size that differs from the drawn
    // one by a rounding step fails.
    if (got.x == want.x && got.y == want.y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.x << " x " << got.y << ", want " << want.x << " x " << want.y;
}

} // namespace

TEST_F(ContentSizeTest, EveryNodeKindAnswersThroughTheBaseClass)
{
    struct Case {
        const char* kind;
        std::function<Node*()> make;
        Vec2 want;
        // The kind's own older name for the size, where it has one.
        std::function<Vec2(const Node&)> older;
    };
    const Case cases[] = {
        {"plain node", [] { return Node::create(); }, Vec2(0, 0), nullptr},
        {"sprite",
         [] {
             Sprite* sprite = Sprite::create("wide.png");
             sprite->setScale(3); // the content size is the picture's, unscaled
             return sprite;
         },
         Vec2(100, 50), [](const Node& n) { return static_cast<const Sprite&>(n).getSize(); }},
        {"sprite of a missing picture", [] { return Sprite::create("missing.png"); }, Vec2(0, 0),
         [](const Node& n) { return static_cast<const Sprite&>(n).getSize(); }},
        {"button (normal picture, not the pressed one)",
         [] {
             // The two pictures differ in size, 100 x 50 against 60 x 40, so the expected value
             // shows which one was used. A scale that leaked into the result would give 200 x 100.
             Button* button = Button::create("wide.png", "small.png", nullptr);
             button->setScale(2);
             return button;
         },
         Vec2(100, 50), nullptr},
        {"empty button",
         [] {
             Button* button = new Button;
             button->autorelease();
             return button;
         },
         Vec2(0, 0), nullptr},
        {"DrawNode with shapes",
         [] {
             // The rectangle spans x 10 to 30 and y 10 to 15; the line, 2 either side of y = 0,
             // spans x -20 to 0 and y -2 to 2. Together they reach from -20 to 30 and from -2 to
             // 15, which is 50 x 17.
             DrawNode* shapes = DrawNode::create();
             shapes->drawRect(Vec2(10, 10), Vec2(20, 5), Color4B(255, 0, 0, 255));
             shapes->drawLine(Vec2(-20, 0), Vec2(0, 0), 4, Color4B(0, 0, 255, 255));
             return shapes;
         },
         Vec2(50, 17), nullptr},
        {"empty DrawNode", [] { return DrawNode::create(); }, Vec2(0, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The node is never added to the scene, so only the autorelease pool holds it. That is
        // enough as long as no frame runs inside this loop.
        const Node& node = *c.make();
        const Vec2 size = node.getContentSize();
        EXPECT_TRUE(sameSize(size, c.want));
        const Rect rect = node.getContentRect();
        EXPECT_TRUE(sameSize(Vec2(rect.width, rect.height), size)) << "the content rectangle has the same size";
        // A case given nullptr holds an empty std::function, and calling that would throw.
        if (c.older) {
            EXPECT_TRUE(sameSize(c.older(node), size));
        }
    }
}

TEST_F(ContentSizeTest, ALabelIsMeasuredWithoutTheGlContextExactlyAsItIsThenDrawn)
{
    struct Case {
        const char* text;
        int fontSize;
        const char* fontFile; // empty: the default font
    };
    const Case cases[] = {
        {"Score 134", 30, ""},
        // The space's layout width, and the gaps.
        {"a b", 30, ""},
        // Two-byte characters at an odd size.
        {"Gr\u00fc\u00dfe", 13, ""},
        // A character the font lacks: its fallback glyph.
        {"\u4e2d!", 60, ""},
        {"iiii", 30, kMono},
        {"", 45, ""},
    };
    // One label serves all the cases, so from the second case on it still carries the glyphs of
    // the previous text when it is measured. The empty text comes last and must measure 0 wide
    // despite the "iiii" drawn before it.
    Text* label = Text::create("");
    label->setPosition(180, 320);
    scene->addChild(label);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        label->setFontSize(c.fontSize);
        label->setFontFile(c.fontFile);

        // Both snapshots are taken after the setters and before measuring, so a difference found
        // below can only come from the measuring.
        const std::size_t images = GlyphCache::getImageCount();
        const std::vector<CharBitMap*> glyphs = Access::glyphs(label);
        const Vec2 measured = sizeWithoutContext(*label);
        // The height is the font size whatever the text, so the empty string at size 45 is still
        // 45 high.
        EXPECT_EQ(measured.y, static_cast<float>(c.fontSize));
        EXPECT_EQ(std::string(c.text).empty(), measured.x == 0.0f);
        EXPECT_TRUE(Access::stringDirty(label)) << "measuring builds no glyphs";
        EXPECT_EQ(Access::glyphs(label), glyphs) << "the last draw's glyphs stay until the next draw";
        EXPECT_EQ(GlyphCache::getImageCount(), images) << "measuring renders and uploads nothing";
        EXPECT_TRUE(sameSize(sizeWithoutContext(*label), measured)) << "asking again";

        drawFrame();
        EXPECT_FALSE(Access::stringDirty(label));
        EXPECT_TRUE(sameSize(Access::size(label), measured)) << "the draw lays the line out at the measured size";
        EXPECT_TRUE(sameSize(sizeWithoutContext(*label), measured)) << "and after the draw";
    }
}
