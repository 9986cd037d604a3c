/*
 * Checks how a label turns its string into glyphs, lays them out, colours them and puts them on
 * screen. The results are seen from three sides: quadsOf() runs the draw in GL feedback mode and
 * yields geometry, drawFrame() yields pixels that litArea() and litMask() reduce, and Access reads
 * the label's glyph list and size. Glyphs are built late, by a draw or by Access::rebuild(), so a
 * test has to do one of these before it reads them. The fixture puts the font in place before the
 * base set-up runs; the death test does without the fixture because it needs the font missing or
 * unreadable.
 */
#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "access/text_access.h"
#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/ref.h"
#include "plenko/node/internal/charbitmap.h"
#include "plenko/node/internal/glyphimage.h"
#include "plenko/node/scene.h"
#include "plenko/node/text.h"
#include "scene_actions.h"
#include "testfont.h"

using namespace plenko;

namespace {

using Access = PlenkoTestAccess<Text>;
using testsupport::Frame;

using testsupport::fontBytes;

// A quad as the GL pipeline placed it, in window pixels (y up).
struct Quad {
    // The edges are positions, not pixel indices, so a width is right - left with no 1 added.
    float left, right, bottom, top;
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (bottom + top) / 2; }
};

// Draws the label in feedback mode and returns its quads in drawing order.
// The driver may hand each quad back whole or as two triangles.
std::vector<Quad> quadsOf(Text* label)
{
    // Room for 65536 floats. A whole quad takes 10 (token, count, four x/y pairs) and a quad split
    // into two triangles takes 16, so at least 4096 quads fit.
    std::vector<GLfloat> buffer(1 << 16);
    // GL wants the buffer named before the switch to GL_FEEDBACK. Nothing is rasterised until the
    // switch back, so this draw leaves no pixels behind.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    label->draw();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow.
    // In that case the loop below does not run and the result is empty.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    std::vector<Quad> quads;
    // Inverted bounds, so that the first vertex replaces all four edges through min and max.
    Quad current{1e9f, -1e9f, 1e9f, -1e9f};
    int vertices = 0;
    // A record is a token, a vertex count and that many x/y pairs, so i moves on by 2 + 2 x 4 = 10
    // for a quad and by 8 for a triangle.
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
        const int count = static_cast<int>(buffer[i + 1]);
        for (int v = 0; v < count; ++v) {
            const float x = buffer[i + 2 + 2 * v];
            const float y = buffer[i + 3 + 2 * v];
            current = {std::min(current.left, x), std::max(current.right, x), std::min(current.bottom, y),
                       std::max(current.top, y)};
        }
        vertices += count;
        i += 2 + 2 * count;
        // A whole quad reaches 4 at once, while two triangles go from 3 to 6 and skip 4, so the
        // count alone tells when a quad is complete in either form.
        if (vertices == 4 || vertices == 6) {
            quads.push_back(current);
            current = {1e9f, -1e9f, 1e9f, -1e9f};
            vertices = 0;
        }
    }
    EXPECT_EQ(vertices, 0) << "a quad came back incomplete";
    return quads;
}

// Pixels with any colour, and their bounds.
struct LitArea {
    int count = 0;
    // These values stay when nothing is lit, so check count before using the edges. Right and top
    // are the last lit column and row, not one past them.
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

LitArea litArea(const Frame& frame)
{
    LitArea area;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.channel(x, y, 0) | frame.channel(x, y, 1) | frame.channel(x, y, 2)) {
                ++area.count;
                area.left = std::min(area.left, x);
                area.right = std::max(area.right, x);
                area.bottom = std::min(area.bottom, y);
                area.top = std::max(area.top, y);
            }
    return area;
}

// Positions of the lit pixels, to compare two frames' coverage.
std::vector<int> litMask(const Frame& frame)
{
    // Row-major indices in rising order, so two masks compare equal exactly when the same pixels
    // are lit. An index times 4 is the offset of that pixel's first byte in Frame::pixels.
    std::vector<int> mask;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.channel(x, y, 0) | frame.channel(x, y, 1) | frame.channel(x, y, 2))
                mask.push_back(y * frame.width + x);
    return mask;
}

int countCharLines(const std::string& out)
{
    // Matches a whole line such as " char 73   4 29": the code, three spaces, then bitmap width
    // and rows. Other log lines do not count. The regex is static so that it is compiled once.
    static const std::regex line("^ char \\d+   \\d+ \\d+$");
    std::istringstream in(out);
    int count = 0;
    for (std::string text; std::getline(in, text);)
        count += std::regex_match(text, line) ? 1 : 0;
    return count;
}

// Leaves a stray current colour behind, as other drawing may.
class TintNode : public Node {
public:
    static TintNode* create()
    {
        TintNode* node = new TintNode;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
        Node::draw();
    }
};

class TextTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The font has to exist before a label of the default font is made, because a missing one
        // ends the process (see the death test below).
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), fontBytes()));
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
    }

    // A member, so each test gets a directory of its own that outlives the test body and
    // TearDown().
    testsupport::TempDir dir;
};

TEST_F(TextTest, NewLabelIsWhiteSizeThirtyEmptyAndDrawsNothing)
{
    Text* label = Text::create("");
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getColor().r, 255);
    EXPECT_EQ(label->getColor().g, 255);
    EXPECT_EQ(label->getColor().b, 255);

    // Drawing comes before the look at the glyph list: the list is empty after a build of the
    // empty string too, not just because nothing was built yet.
    EXPECT_TRUE(quadsOf(label).empty());
    EXPECT_TRUE(Access::glyphs(label).empty());

    label->setPosition(180, 320);
    scene->addChild(label);
    EXPECT_EQ(litArea(drawFrame()).count, 0);
}

// At size 30 a gap is 0.05 x 30 = 1.5 and a space is half the size, 15. The glyphs' own widths
// depend on the font, so they are read from the glyph objects instead of being written down here.
TEST_F(TextTest, LineIsLaidOutByBitmapWidthsWithGapsOfOneTwentiethOfTheSize)
{
    Text* label = Text::create("a b");
    label->setPosition(100, 200);
    const std::vector<Quad> quads = quadsOf(label);
    const auto& glyphs = Access::glyphs(label);
    ASSERT_EQ(glyphs.size(), 3u);
    ASSERT_EQ(quads.size(), 2u) << "the space has no texels and draws nothing";

    EXPECT_EQ(glyphs[1]->charCode, 32);
    EXPECT_EQ(glyphs[1]->width, 15);
    const Vec2 size = Access::size(label);
    // Three glyphs have two gaps between them, 2 x 1.5 = 3, and there is no gap before the first
    // or after the last.
    EXPECT_FLOAT_EQ(size.x, glyphs[0]->width + 15 + glyphs[2]->width + 3.0f);
    EXPECT_FLOAT_EQ(size.y, 30.0f);

    EXPECT_NEAR(quads[0].right - quads[0].left, glyphs[0]->width, 1e-3);
    EXPECT_NEAR(quads[1].right - quads[1].left, glyphs[2]->width, 1e-3);
    // A gap, the space's width, a gap.
    EXPECT_NEAR(quads[1].left - quads[0].right, 1.5f + 15.0f + 1.5f, 1e-3);
    // Default anchor: the line is centred on the position.
    EXPECT_NEAR(quads[0].left, 100.0f - size.x / 2, 1e-3);
    EXPECT_NEAR(quads[1].right, 100.0f + size.x / 2, 1e-3);
}

TEST_F(TextTest, LatinGlyphsStandOnOneLineOthersAreCentredAboveIt)
{
    // H, x, g (descender) and e-acute (U+00E9) stand on the line; the euro
    // sign (U+20AC) is centred 0.42 x size above it.
    Text* label = Text::create("Hxg\xC3\xA9\xE2\x82\xAC");
    label->setPosition(180, 320);
    const std::vector<Quad> quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 5u);
    // The line counts as 0.71 x size high for anchoring. The default anchor's 0.5 puts its foot
    // 0.71 x 30 x 0.5 = 10.65 below the position, and the euro sign's centre 0.42 x 30 = 12.6
    // above that foot.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(quads[i].bottom, 320.0f - 10.65f, 1e-3) << "glyph " << i;
    EXPECT_NEAR(quads[4].centreY(), 320.0f - 10.65f + 12.6f, 1e-3);

    struct Case {
        Vec2 anchor;
        float left, bottom; // of the line, relative to the position
    };
    const float width = Access::size(label).x;
    // Anchor (0, 0) puts the line's lower left corner on the position. Anchor (1, 1) shifts it
    // left by the full width and down by 0.71 x 30 = 21.3. The first glyph, an H, starts at that
    // corner, so it stands for the whole line.
    for (const Case& c : {Case{Vec2(0, 0), 0.0f, 0.0f}, Case{Vec2(1, 1), -width, -21.3f}}) {
        label->setAnchorPoint(c.anchor);
        const std::vector<Quad> moved = quadsOf(label);
        ASSERT_EQ(moved.size(), 5u);
        EXPECT_NEAR(moved[0].left, 180.0f + c.left, 1e-3) << c.anchor.x;
        EXPECT_NEAR(moved[0].bottom, 320.0f + c.bottom, 1e-3) << c.anchor.y;
    }
}

// Centres keep their distance while the quads grow around them. Two glyphs 16 wide with centres 20
// apart become 32 wide with centres still 20 apart, so enlarged neighbours may overlap.
TEST_F(TextTest, ScaleEnlargesEachGlyphAboutItsCentreButNotTheSpacing)
{
    Text* label = Text::create("HI");
    label->setPosition(180, 320);
    const std::vector<Quad> plain = quadsOf(label);
    label->setScale(2.0f, 3.0f);
    const std::vector<Quad> scaled = quadsOf(label);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(scaled.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(scaled[i].centreX(), plain[i].centreX(), 1e-3);
        EXPECT_NEAR(scaled[i].centreY(), plain[i].centreY(), 1e-3);
        EXPECT_NEAR(scaled[i].right - scaled[i].left, 2 * (plain[i].right - plain[i].left), 1e-3);
        EXPECT_NEAR(scaled[i].top - scaled[i].bottom, 3 * (plain[i].top - plain[i].bottom), 1e-3);
    }
}

TEST_F(TextTest, GlyphPixelsShowInTheLabelColourAndOpacity)
{
    // A node drawn before the label leaves a blue, translucent current
    // colour behind; the label must not take it on.
    scene->addChild(TintNode::create());
    Text* label = Text::create("HH");
    label->setPosition(180, 320);
    label->setColor(Color3B(255, 0, 0));
    scene->addChild(label);

    const Frame frame = drawFrame();
    const LitArea area = litArea(frame);
    const float width = Access::size(label).x;
    ASSERT_GT(area.count, 100);
    // Column k covers k to k + 1, so the right edge of the last lit column is area.right + 1. The
    // tolerance leaves room for faint or empty columns at the glyphs' edges.
    EXPECT_NEAR(area.left, 180.0f - width / 2, 1.5f);
    EXPECT_NEAR(area.right + 1, 180.0f + width / 2, 1.5f);
    // The quads' bottom edge is at 309.35: row 309 is the first whose centre
    // lies inside.
    EXPECT_NEAR(area.bottom, 309, 1);
    int solid = 0, maxRed = 0;
    for (int y = area.bottom; y <= area.top; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            // Green and blue have to be 0 in the partly covered edge pixels as well; a trace of
            // the blue left by TintNode would show up here.
            EXPECT_EQ(frame.channel(x, y, 1), 0) << x << "," << y;
            EXPECT_EQ(frame.channel(x, y, 2), 0) << x << "," << y;
            solid += frame.channel(x, y, 0) == 255 ? 1 : 0;
            maxRed = std::max<int>(maxRed, frame.channel(x, y, 0));
        }
    EXPECT_GT(solid, 50) << "fully covered texels show the colour itself";

    label->setOpacity(0.5f);
    const Frame faded = drawFrame();
    maxRed = 0;
    // The box measured in the first frame is used again, since opacity does not move the label.
    // Full coverage at 0.5 over black gives 255 x 0.5 = 127.5, hence 128 with a small tolerance.
    for (int y = area.bottom; y <= area.top; ++y)
        for (int x = area.left; x <= area.right; ++x)
            maxRed = std::max<int>(maxRed, faded.channel(x, y, 0));
    EXPECT_NEAR(maxRed, 128, 2);
}

// Compares the label before and after a colour change at every level: lit pixels, glyph sizes,
// alpha bytes and quads. Only the red, green and blue bytes of the texels may differ.
TEST_F(TextTest, RecolouringKeepsSizesPositionsAndCoverage)
{
    Text* label = Text::create("Wg");
    label->setPosition(180, 320);
    label->setColor(Color3B(0, 0, 255));
    scene->addChild(label);
    const std::vector<int> blueMask = litMask(drawFrame());
    ASSERT_FALSE(blueMask.empty());

    struct Shape {
        int width, height, dataSize;
        std::vector<unsigned char> alpha;
    };
    // Takes copies of the alpha bytes rather than pointers into the glyphs, because the
    // recolouring in between may replace what the glyphs point to. Alpha is the fourth byte of an
    // RGBA texel, so k runs 3, 7, 11 and so on.
    auto shapes = [&] {
        std::vector<Shape> all;
        for (const CharBitMap* glyph : Access::glyphs(label)) {
            Shape shape{glyph->width, glyph->height, glyph->getDataSize(), {}};
            for (int k = 3; k < glyph->getDataSize(); k += 4)
                shape.alpha.push_back(glyph->getData()[k]);
            all.push_back(shape);
        }
        return all;
    };
    const std::vector<Shape> before = shapes();
    const std::vector<Quad> quadsBefore = quadsOf(label);
    const float widthBefore = Access::size(label).x;

    label->setColor(Color3B(0, 255, 0));
    // setColor() just marks the label; the next draw does the recolouring and clears the mark. The
    // flag therefore has to be read on both sides of drawFrame().
    EXPECT_TRUE(Access::colorDirty(label));
    const Frame green = drawFrame();
    EXPECT_FALSE(Access::colorDirty(label));

    EXPECT_EQ(litMask(green), blueMask);
    // Mask indices count pixels and the buffer holds four bytes for each. In a frame 360 wide,
    // pixel (5, 2) has index 725 and its red byte is at 2900.
    for (int index : blueMask) {
        EXPECT_EQ(green.pixels[index * 4 + 0], 0);
        EXPECT_EQ(green.pixels[index * 4 + 2], 0);
    }
    const std::vector<Shape> after = shapes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].width, before[i].width);
        EXPECT_EQ(after[i].height, before[i].height);
        EXPECT_EQ(after[i].dataSize, before[i].dataSize);
        EXPECT_EQ(after[i].alpha, before[i].alpha);
        const unsigned char* data = Access::glyphs(label)[i]->getData();
        // Texels with alpha 0 are included: they must carry the new colour too.
        for (int k = 0; k < after[i].dataSize; k += 4)
            ASSERT_TRUE(data[k] == 0 && data[k + 1] == 255 && data[k + 2] == 0) << k;
    }
    EXPECT_FLOAT_EQ(Access::size(label).x, widthBefore);
    const std::vector<Quad> quadsAfter = quadsOf(label);
    ASSERT_EQ(quadsAfter.size(), quadsBefore.size());
    for (size_t i = 0; i < quadsAfter.size(); ++i) {
        EXPECT_FLOAT_EQ(quadsAfter[i].left, quadsBefore[i].left);
        EXPECT_FLOAT_EQ(quadsAfter[i].bottom, quadsBefore[i].bottom);
    }
}

// Runs a list of changes on one label and counts the glyph lines logged by the frames after each.
// The steps build on each other: "font size" logs 4 lines because the string is "wxyz" by then.
TEST_F(TextTest, GlyphsAreRebuiltOnlyAfterAStringOrSizeChange)
{
    Text* label = Text::create("abc");
    scene->addChild(label);

    struct Step {
        const char* what;
        std::function<void()> change;
        int frames;
        // Total over all the step's frames, not per frame: 4 lines in 2 frames mean that the
        // second frame built nothing.
        int charLines;
    };
    // Setting an equal string still causes a rebuild, whereas colour, position and scale cause
    // none. Two setString() calls before a frame cost one rebuild, of the later string.
    const std::vector<Step> steps = {
        {"first draw", [] {}, 1, 3},
        {"no change", [] {}, 3, 0},
        {"colour", [&] { label->setColor(Color3B(9, 9, 9)); }, 2, 0},
        {"position and scale",
         [&] {
             label->setPosition(50, 60);
             label->setScale(2.0f);
         },
         1, 0},
        {"two strings, one rebuild",
         [&] {
             label->setString("de");
             label->setString("wxyz");
         },
         2, 4},
        {"font size", [&] { label->setFontSize(20); }, 2, 4},
        {"same string again", [&] { label->setString("wxyz"); }, 1, 4},
        {"empty string", [&] { label->setString(""); }, 1, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // A fresh capture for each step, so lines from earlier steps are not counted again.
        testsupport::LogCapture capture;
        testsupport::runFrames(step.frames);
        const std::string out = capture.out();
        EXPECT_EQ(countCharLines(out), step.charLines) << step.what << "\n" << out;
    }
    EXPECT_TRUE(Access::glyphs(label).empty());
}

TEST_F(TextTest, EachRebuildLogsCodeBitmapWidthAndRowsPerCharacter)
{
    Text* label = Text::create("I I");
    label->setFontSize(40);
    testsupport::LogCapture capture;
    // Rebuilds without drawing a frame, so the captured text can be compared as a whole.
    Access::rebuild(label);
    const std::string out = capture.out();
    const auto& glyphs = Access::glyphs(label);
    ASSERT_EQ(glyphs.size(), 3u);
    const std::string i = " char 73   " + std::to_string(glyphs[0]->width) + " " + std::to_string(glyphs[0]->height);
    // The space logs the bitmap's width (0), not its layout width (20).
    EXPECT_EQ(out, i + "\n char 32   0 0\n" + i + "\n");
    EXPECT_EQ(glyphs[1]->width, 20);
    EXPECT_GT(glyphs[0]->height, 20);
}

TEST_F(TextTest, ObjectCountFollowsTheStringsByteLength)
{
    // The count is global and other objects are alive, so the test works with differences from
    // this value. No draw takes place, so the numbers come from the strings alone and not from
    // glyph objects.
    const int start = Ref::s_objectcount;
    Text* label = Text::create("12");
    // Keeps the label alive when drainPool() drops the pool's reference further down. The
    // release() at the end then destroys it, and the count returns to its start.
    label->retain();
    EXPECT_EQ(Ref::s_objectcount, start + 2);
    label->setString("345");
    EXPECT_EQ(Ref::s_objectcount, start + 3);
    label->setString("\xC3\xA9"); // one character, two bytes
    EXPECT_EQ(Ref::s_objectcount, start + 2);
    label->setString("345");
    testsupport::drainPool();
    EXPECT_EQ(Ref::s_objectcount, start + 3);
    label->release();
    EXPECT_EQ(Ref::s_objectcount, start);
}

TEST_F(TextTest, StringBytesAreDecodedAsUtf8IntoUtf16Units)
{
    struct Case {
        // A std::string rather than a C string, so that the case with a zero byte keeps all its 3
        // bytes.
        std::string bytes;
        std::vector<unsigned short> units;
    };
    const unsigned short R = 0xFFFD;
    // A sequence that starts well but breaks off gives one U+FFFD: E2 82 becomes a single unit.
    // Bytes that cannot belong to a valid sequence give one each, so E0 80 AF becomes three. For a
    // pair, U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and lower ten DE00.
    const std::vector<Case> cases = {
        {"", {}},
        {"Az09 ~", {'A', 'z', '0', '9', ' ', '~'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}}, // above U+FFFF: a surrogate pair
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}}, // U+10FFFF, the last code point
        {"A\xE2\x82", {'A', R}},                // truncated at the end
        {"\xF0\x9F\x98", {R}},
        {"\xC3"
         "A",
         {R, 'A'}},                         // truncated before ASCII
        {"\x80\xBF", {R, R}},               // stray continuation bytes
        {"\xC0\xAF", {R, R}},               // overlong
        {"\xE0\x80\xAF", {R, R, R}},        // overlong
        {"\xED\xA0\x80", {R, R, R}},        // encoded surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\xF5\xFF"
         "b",
         {R, R, 'b'}},
    };
    for (const Case& c : cases) {
        Text* label = Text::create(c.bytes);
        testsupport::LogCapture capture;
        Access::rebuild(label);
        std::vector<unsigned short> units;
        // Each UTF-16 unit has a glyph object, so the codes read in order are the decoded string;
        // a surrogate pair shows as two glyphs.
        for (const CharBitMap* glyph : Access::glyphs(label))
            units.push_back(glyph->charCode);
        EXPECT_EQ(units, c.units) << testing::PrintToString(c.bytes);
    }
}

TEST_F(TextTest, HiddenLabelDrawsNothingButStepsItsActions)
{
    Text* label = Text::create("HH");
    label->setPosition(180, 320);
    label->setVisible(false);
    testsupport::CountingAction* action = testsupport::CountingAction::create();
    label->runAction(action);
    scene->addChild(label);

    testsupport::LogCapture capture;
    EXPECT_EQ(litArea(drawFrame()).count, 0);
    testsupport::runFrame();
    EXPECT_EQ(countCharLines(capture.out()), 0) << "nothing built while hidden";
    // One step from drawFrame() and one from runFrame(): actions run once per frame whether or not
    // the label shows.
    EXPECT_EQ(action->updates, 2);

    label->setVisible(true);
    EXPECT_GT(litArea(drawFrame()).count, 100);
    EXPECT_EQ(action->updates, 3);
}

// Texels take their colour from the constructor and their alpha from the grey byte. Both inputs
// describe the same picture, so they must give the same 3 x 2 x 4 = 24 bytes, and the padding
// value 99 must not turn up.
TEST_F(TextTest, GlyphImageIsTheBitmapTurnedUpsideDownWhateverItsPitch)
{
    // Two rows of three grey bytes, top row first, padded to a pitch of 4.
    const unsigned char padded[] = {1, 2, 3, 99, 4, 5, 6, 99};
    // The same rows stored bottom first, as a negative pitch says.
    const unsigned char flipped[] = {4, 5, 6, 1, 2, 3};
    struct Case {
        const unsigned char* grey;
        int pitch;
    };
    for (const Case& c : {Case{padded, 4}, Case{flipped, -3}}) {
        const GlyphImage image(GlyphKey{}, c.grey, 3, 2, c.pitch, Color3B(10, 20, 30));
        EXPECT_EQ(image.getWidth(), 3);
        EXPECT_EQ(image.getHeight(), 2);
        EXPECT_EQ(image.getDataSize(), 24);
        const std::vector<unsigned char> texels(image.getData(), image.getData() + image.getDataSize());
        // Buffer row 0 is the glyph's bottom row.
        EXPECT_EQ(texels, (std::vector<unsigned char>{10, 20, 30, 4, 10, 20, 30, 5, 10, 20, 30, 6,
                                                      10, 20, 30, 1, 10, 20, 30, 2, 10, 20, 30, 3}))
            << "pitch " << c.pitch;
    }
}

TEST_F(TextTest, GlyphImagesAreUploadedAtTheirOwnWidthInTheirOwnColour)
{
    // A font may draw pixels for the space: three texels wide here, while the
    // layout gives it half the font size. Neither the upload nor a colour
    // change may follow the layout width.
    const unsigned char grey[] = {255, 128, 0, 64, 32, 16};
    const GlyphImage space(GlyphKey{}, grey, 3, 2, 3, Color3B(1, 2, 3));
    // Built from the other image's texels, not from the grey bytes: the alpha is carried over and
    // the colour replaced.
    GlyphImage recoloured(GlyphKey{}, space, Color3B(7, 8, 9));
    recoloured.uploadTexture();
    GLint textureWidth = 0, textureHeight = 0;
    // Reads whichever texture is bound, so this relies on uploadTexture() leaving the new one
    // bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    EXPECT_EQ(textureWidth, 3);
    EXPECT_EQ(textureHeight, 2);
    std::vector<unsigned char> uploaded(3 * 2 * 4);
    // Rows are 3 x 4 = 12 bytes long. An alignment of 8 left by other code would step 16 bytes per
    // row and write past the 24 bytes reserved here.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    EXPECT_EQ(uploaded, (std::vector<unsigned char>{7, 8, 9, 64,  7, 8, 9, 32,  7, 8, 9, 16,
                                                    7, 8, 9, 255, 7, 8, 9, 128, 7, 8, 9, 0}));
    EXPECT_EQ(space.getData()[0], 1) << "the original keeps its colour";

    // Taken before the delete, which resets the image's ID to 0. glIsTexture(0) is false in any
    // case and would prove nothing.
    const GLuint id = recoloured.getTextureID();
    recoloured.deleteTexture();
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_EQ(recoloured.getTextureID(), 0u);
}

using TextDeathTest = ::testing::Test;

TEST_F(TextDeathTest, UnusableFontEndsTheRunWithAFailureStatus)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // statement, so it inherits no engine or GL state from tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* content : {"", "not a font at all"}) {
        testsupport::TempDir dir;
        // Empty content stands for no file at all, the other string for a file that exists but is
        // no font.
        if (*content) {
            ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), content));
        }
        // The engine starts inside the statement, so just the child process has one. Constructing
        // the label is enough to end the run; no draw is needed.
        EXPECT_EXIT(
            {
                testsupport::startEngine();
                new Text;
            },
            ::testing::ExitedWithCode(1), "open ttf file error")
            << (*content ? "unreadable" : "missing");
        // The line after it names the file that was looked for (by its full
        // path: the death test's own run makes a directory of its own), and
        // why.
        const std::string why = *content ? "not a font FreeType can read" : "No such file or directory";
        EXPECT_EXIT(
            {
                testsupport::startEngine();
                new Text;
            },
            ::testing::ExitedWithCode(1),
            ::testing::ContainsRegex("open ttf file error\nText: cannot open the font \"/[^\"]+/3\\.ttf\": " + why))
            << (*content ? "unreadable" : "missing");
    }
}

} // namespace
