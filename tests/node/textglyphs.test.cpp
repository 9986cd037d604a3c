/*
 * Checks that glyphs of the same character, font, size and colour share one picture, that pictures
 * share texture pages, and that this sharing does not change what is drawn. Labels hold one glyph
 * object per character; those point to images counted by GlyphCache, which vanish with the last
 * glyph that uses them. Lifetime tests compare image counts, page counts and texture IDs around a
 * change, with a frame run first because that is when glyphs are built. The drawing tests render
 * the same labels a second way, through LoneGlyphLabel or with pages switched off, and compare the
 * two frames.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "access/text_access.h"
#include "engine.h"
#include "enginetest.h"
#include "liveobjects.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/ref.h"
#include "plenko/node/internal/charbitmap.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/internal/glyphimage.h"
#include "plenko/node/scene.h"
#include "plenko/node/text.h"
#include "testfont.h"

using namespace plenko;

namespace {

using Access = PlenkoTestAccess<Text>;
using testsupport::Frame;

using testsupport::fontBytes;

int countCharLines(const std::string& out)
{
    // A line is logged for each glyph object built, even when its picture already existed, so this
    // counts objects and not pictures.
    static const std::regex line("^ char \\d+   \\d+ \\d+$");
    std::istringstream in(out);
    int count = 0;
    for (std::string text; std::getline(in, text);)
        count += std::regex_match(text, line) ? 1 : 0;
    return count;
}

// One ID per glyph in string order, empty until the label has been built. Glyphs in the same page
// return the same ID, so equal IDs mean a shared texture; compare getImage() to tell pictures
// apart.
std::vector<unsigned int> textureIds(const Text* label)
{
    std::vector<unsigned int> ids;
    for (const CharBitMap* glyph : Access::glyphs(label))
        ids.push_back(glyph->getTextureID());
    return ids;
}

// Pixels whose colour is not black, and how many of them are pure red,
// pure green or anything else.
struct Colours {
    // lit is the sum of the other three. A dim edge pixel such as (128, 0, 0) still counts as red,
    // since what matters is that the other two channels are 0.
    int lit = 0, red = 0, green = 0, other = 0;
};

// Covers rows bottom to top - 1 over the full width, so the ranges 0 to 320 and 320 to height
// split a frame without counting a row twice.
Colours coloursIn(const Frame& frame, int bottom, int top)
{
    Colours colours;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const int r = frame.channel(x, y, 0), g = frame.channel(x, y, 1), b = frame.channel(x, y, 2);
            if (!(r | g | b))
                continue;
            ++colours.lit;
            if (g == 0 && b == 0)
                ++colours.red;
            else if (r == 0 && b == 0)
                ++colours.green;
            else
                ++colours.other;
        }
    return colours;
}

// Draws a hidden label the way labels drew before their glyphs were shared:
// every glyph object with a texture of its own, made from its texels, one
// quad at a time with the sequence of a lone textured quad, laid out by the
// same arithmetic, off-screen glyphs included. The label itself must be
// hidden, so that only this draws it.
class LoneGlyphLabel : public Node {
public:
    static LoneGlyphLabel* create(Text* label)
    {
        LoneGlyphLabel* node = new LoneGlyphLabel;
        // A plain pointer without retain(): the label has to stay alive for as long as this node
        // is drawn.
        node->label = label;
        node->autorelease();
        return node;
    }

    // Reads the glyphs and size left by the label's last build and starts none itself. The label
    // therefore has to be drawn visibly once after its last change before it is hidden and this
    // node takes over.
    void draw() override
    {
        const Vec2& window = Director::getInstance()->getWindowSize();
        const Vec2 scale = label->getGlobalScale();
        const Vec2 origin = label->getGlobalPosition();
        const Vec2 size = Access::size(label);
        const Vec2& anchor = label->getAnchorPoint();
        const float fs = static_cast<float>(label->getFontSize());
        const float gap = 0.05f * fs;
        const std::vector<CharBitMap*> glyphs = Access::glyphs(label);

        // The texels already hold the label's colour, so the current colour is white and adds
        // nothing but the opacity when the two are multiplied.
        glColor4f(1.0f, 1.0f, 1.0f, label->getOpacity());
        // Distance from the line's left end to the centre of glyph i. With widths 20 and 10 at
        // size 30 it is 10, then 10 + 15 + 1.5 = 26.5, which leaves a gap of 1.5 between the two.
        float sum = 0.0f;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const CharBitMap* glyph = glyphs[i];
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // The texture takes the width of the texels, while the quad below uses the layout
            // width. The two differ for a space, whose layout width is half the font size.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, glyph->getTexelWidth(), glyph->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         glyph->getData());

            const float w = static_cast<float>(glyph->width);
            const float h = static_cast<float>(glyph->height);
            if (i == 0)
                sum += w / 2.0f;
            else
                sum += (glyphs[i - 1]->width + w) / 2.0f + gap;
            // Height of the glyph's centre above the line. Half its own height makes a glyph stand
            // on the line; codes above 255 are centred at a fixed height whatever their size.
            const float raise = glyph->charCode > 255 ? 0.42f * fs : h / 2.0f;
            const float cx = origin.x + sum - size.x * anchor.x;
            const float cy = origin.y + raise - 0.71f * fs * anchor.y;
            // From window pixels to the range -1 to 1: in a window 360 wide, 180 becomes 0 and 270
            // becomes 0.5.
            const float x = cx * 2.0f / window.x - 1.0f;
            const float y = cy * 2.0f / window.y - 1.0f;
            // Half the quad's width in the same range: w / 2 pixels times 2 / window.x. For w = 36
            // in a window of 360 this is 0.1, so the quad spans 0.2, which is 36 pixels. Scale
            // acts here and not on the centre, so the spacing stays as it is.
            const float hx = w / window.x * scale.x;
            const float hy = h / window.y * scale.y;

            // With both matrices at identity the vertices below are taken as they are, already in
            // the range -1 to 1.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
            glBegin(GL_QUADS);
            // Texel row 0 is the glyph's bottom row, so texture coordinate 0 belongs to the lower
            // edge of the quad.
            glTexCoord2f(0, 0);
            glVertex2f(x - hx, y - hy);
            glTexCoord2f(1, 0);
            glVertex2f(x + hx, y - hy);
            glTexCoord2f(1, 1);
            glVertex2f(x + hx, y + hy);
            glTexCoord2f(0, 1);
            glVertex2f(x - hx, y + hy);
            glEnd();
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
            // GL carries out commands in order, so the quad just issued is still drawn with this
            // texture.
            glDeleteTextures(1, &texture);
        }
        Node::draw();
    }

private:
    Text* label = nullptr;
};

class TextGlyphsTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), fontBytes()));
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
    }

    // Makes a label and hands it to the scene, which keeps it alive until it is removed. No glyphs
    // exist yet when this returns; a frame has to run first.
    Text* label(const std::string& text, float x, float y)
    {
        Text* made = Text::create(text);
        made->setPosition(x, y);
        scene->addChild(made);
        return made;
    }

    testsupport::TempDir dir;
};

TEST_F(TextGlyphsTest, RepeatedCharactersShareOnePictureButKeepAGlyphObjectEach)
{
    // Both labels are made and drawn empty before the count is taken, so the difference measured
    // afterwards is made up of glyph objects alone.
    Text* first = label("", 180, 320);
    Text* empty = label("", 180, 500);
    testsupport::runFrame();
    const int before = testsupport::liveObjects();
    testsupport::LogCapture lines;
    first->setString("abab a");
    testsupport::runFrame();
    EXPECT_EQ(testsupport::liveObjects(), before + 6) << "one glyph object per character, repeats included";
    EXPECT_EQ(countCharLines(lines.out()), 6) << "one line per glyph object built";
    EXPECT_EQ(GlyphCache::getImageCount(), 3u) << "a, b and the space";

    const std::vector<CharBitMap*> glyphs = Access::glyphs(first);
    ASSERT_EQ(glyphs.size(), 6u);
    // In "abab a" the a's are at 0, 2 and 5, the b's at 1 and 3 and the space at 4.
    EXPECT_EQ(glyphs[0]->getImage(), glyphs[2]->getImage());
    EXPECT_EQ(glyphs[0]->getImage(), glyphs[5]->getImage());
    EXPECT_EQ(glyphs[1]->getImage(), glyphs[3]->getImage());
    EXPECT_NE(glyphs[0]->getImage(), glyphs[1]->getImage());
    EXPECT_EQ(glyphs[0]->getTextureID(), glyphs[1]->getTextureID()) << "one glyph page";
    EXPECT_TRUE(glyphs[0]->getCoords()[0] != glyphs[1]->getCoords()[0] ||
                glyphs[0]->getCoords()[1] != glyphs[1]->getCoords()[1])
        << "each in its own room";
    EXPECT_EQ(glyphs[4]->width, 15) << "the space keeps its layout width";

    // Another label of the same font, size and colour shares the pictures;
    // another size or colour has pictures of its own.
    Text* second = label("ba", 180, 200);
    testsupport::runFrame();
    EXPECT_EQ(textureIds(second), (std::vector<unsigned int>{glyphs[1]->getTextureID(), glyphs[0]->getTextureID()}));
    EXPECT_EQ(GlyphCache::getImageCount(), 3u);
    second->setFontSize(31);
    empty->setString("a");
    empty->setColor(Color3B(255, 0, 0));
    testsupport::runFrame();
    // The first label still holds three pictures (a, b, space), size 31 adds two for "ba", and the
    // red a adds one: 3 + 2 + 1 = 6.
    EXPECT_EQ(GlyphCache::getImageCount(), 6u);
    const std::vector<CharBitMap*> others = Access::glyphs(second);
    // The same letter a in size 30 white, size 31 and red: a set of three pointers shows that no
    // two of them share a picture.
    EXPECT_EQ(std::set<const GlyphImage*>(
                  {glyphs[0]->getImage(), others[1]->getImage(), Access::glyphs(empty)[0]->getImage()})
                  .size(),
              3u);
}

TEST_F(TextGlyphsTest, PicturesGoWhenNoLabelShowsThemAnyMore)
{
    Text* ab = label("ab", 180, 320);
    Text* bc = label("bc", 180, 200);
    testsupport::runFrame();
    ASSERT_EQ(GlyphCache::getImageCount(), 3u);
    // Noted while the labels exist, since their glyphs cannot be asked once they are gone.
    const std::vector<unsigned int> abIds = textureIds(ab);
    const std::vector<unsigned int> bcIds = textureIds(bc);

    scene->removeChild(ab, true);
    // removeChild() alone may leave a reference in the autorelease pool; draining it makes sure
    // that the label and its glyphs are destroyed before the count. Of a, b and c, just the a
    // loses its last user here.
    testsupport::drainPool();
    EXPECT_EQ(GlyphCache::getImageCount(), 2u);
    EXPECT_TRUE(glIsTexture(abIds[1])) << "b's page, still shown by the other label";

    scene->removeChild(bc, true);
    testsupport::drainPool();
    EXPECT_EQ(GlyphCache::getImageCount(), 0u);
    for (unsigned int id : bcIds)
        EXPECT_FALSE(glIsTexture(id)) << "the page goes with its last glyph";
    EXPECT_EQ(GlyphCache::getPageCount(), 0);
}

TEST_F(TextGlyphsTest, ARebuildKeepsThePicturesBothStringsShow)
{
    Text* text = label("abc", 180, 320);
    testsupport::runFrame();
    const std::vector<unsigned int> abc = textureIds(text);

    testsupport::LogCapture lines;
    text->setString("cab");
    testsupport::runFrame();
    // "cab" takes the third, first and second letter of "abc", so the same IDs come back in that
    // order. Three lines are logged all the same, because the glyph objects are new.
    EXPECT_EQ(textureIds(text), (std::vector<unsigned int>{abc[2], abc[0], abc[1]}));
    EXPECT_EQ(countCharLines(lines.out()), 3);

    // Shares no letter with "cab", so three pictures have to go and three new ones have to fit
    // into the space they leave, without a second page.
    text->setString("xyz");
    testsupport::runFrame();
    EXPECT_EQ(GlyphCache::getImageCount(), 3u) << "only what the label shows now";
    EXPECT_EQ(textureIds(text), abc) << "in the room the old glyphs gave back to their page";
    EXPECT_EQ(GlyphCache::getPageCount(), 1);
}

// One label stands in the rows below 320 and the other above, so each can be counted on its own.
// Both show the same string at whole-pixel heights, so their pixel counts are equal and the lower
// label's first count serves as the measure for both.
TEST_F(TextGlyphsTest, RecolouringOneLabelLeavesOthersWithTheSamePicturesAlone)
{
    Text* changed = label("HH", 180, 200);
    Text* kept = label("HH", 180, 440);
    changed->setColor(Color3B(255, 0, 0));
    kept->setColor(Color3B(255, 0, 0));
    const Colours red = coloursIn(drawFrame(), 0, 320);
    ASSERT_GT(red.red, 50);
    EXPECT_EQ(GlyphCache::getImageCount(), 1u);

    changed->setColor(Color3B(0, 255, 0));
    const Frame frame = drawFrame();
    const Colours below = coloursIn(frame, 0, 320);
    const Colours above = coloursIn(frame, 320, frame.height);
    EXPECT_EQ(below.lit, red.lit);
    // As many green pixels as there were red ones: the new picture covers exactly what the old one
    // did.
    EXPECT_EQ(below.green, red.red);
    EXPECT_EQ(below.red + below.other, 0);
    EXPECT_EQ(above.lit, red.lit);
    EXPECT_EQ(above.red, red.red) << "the other label keeps its red";
    EXPECT_EQ(above.green + above.other, 0);
    // The red picture, still used by the other label, and the green one. The recoloured label gets
    // another picture instead of changing the shared one.
    EXPECT_EQ(GlyphCache::getImageCount(), 2u);

    changed->setColor(Color3B(255, 0, 0));
    testsupport::runFrame();
    EXPECT_EQ(GlyphCache::getImageCount(), 1u) << "the green picture went with its last glyph";
    // Back in red, the label finds the picture that the other one kept in use and shares it again.
    EXPECT_EQ(textureIds(changed), textureIds(kept));
}

TEST_F(TextGlyphsTest, ReleaseAllDeletesTheTexturesOfLabelsThatLiveOn)
{
    Text* text = label("ab", 180, 320);
    // Keeps the label alive through the test independently of the scene, so its glyph objects
    // outlast their textures. It is given back by the release() at the end.
    text->retain();
    const Colours shown = coloursIn(drawFrame(), 0, 640);
    ASSERT_GT(shown.lit, 50);
    const std::vector<unsigned int> ids = textureIds(text);

    GlyphCache::releaseAll();
    EXPECT_EQ(GlyphCache::getImageCount(), 0u);
    for (unsigned int id : ids)
        EXPECT_FALSE(glIsTexture(id));
    // The label has not been changed, so this frame does not rebuild it, and its glyphs stay
    // without textures.
    EXPECT_EQ(coloursIn(drawFrame(), 0, 640).lit, 0) << "no textures left to draw with";

    // Labels made or rebuilt later get pictures of their own again.
    Text* later = label("ab", 180, 100);
    // The same string again, set because setString() causes a rebuild even when nothing differs.
    // That is how the label gets textures back.
    text->setString("ab");
    // The labels stand at heights 320 and 100, do not overlap and light equally many pixels, hence
    // twice the first count. They share pictures, so there are two images and not four.
    EXPECT_EQ(coloursIn(drawFrame(), 0, 640).lit, 2 * shown.lit);
    EXPECT_EQ(GlyphCache::getImageCount(), 2u);
    EXPECT_EQ(textureIds(later), textureIds(text));
    scene->removeChild(text, true);
    text->release();
}

// Leaves a colour of its own current, then notes the one the next node
// finds.
class ColourProbe : public Node {
public:
    static ColourProbe* create()
    {
        ColourProbe* node = new ColourProbe;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        // Read before the next line replaces it; in the other order the probe would find its own
        // colour.
        glGetFloatv(GL_CURRENT_COLOR, found);
        glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
        Node::draw();
    }
    // Zeros until the first draw, which differ from the colour the test expects, so a probe that
    // was not drawn fails the comparison.
    float found[4] = {};
};

TEST_F(TextGlyphsTest, ALabelOutOfSightLeavesTheColourItWouldHaveDrawnWith)
{
    scene->addChild(ColourProbe::create());
    // One label in sight and one beyond each side. The first probe leaves a translucent blue, so a
    // label that skipped its colour when out of sight would let (0, 0, 1, 0.25) through to the
    // second probe. White is expected because the label's colour is in its texels.
    for (float x : {180.0f, -500.0f, 900.0f}) {
        Text* text = label("off", x, 320);
        text->setOpacity(0.5f);
        ColourProbe* after = ColourProbe::create();
        scene->addChild(after);
        testsupport::runFrame();
        EXPECT_EQ(std::vector<float>(after->found, after->found + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.5f}))
            << "label at x = " << x;
        scene->removeChild(text, true);
        scene->removeChild(after, true);
    }
}

TEST_F(TextGlyphsTest, LabelsDrawWhatGlyphsWithTexturesOfTheirOwnDrew)
{
    struct LabelCase {
        std::string text;
        int size;
        Color3B colour;
        float opacity;
        Vec2 position;
        Vec2 anchor;
        float scale;
    };
    // Repeats within and across labels, codes above U+00FF (a surrogate pair
    // among them), several sizes, colours and opacities, labels that overlap,
    // and lines reaching past both sides of the window or lying wholly
    // outside it.
    const std::string mixed =
        "Score 0123456789 best 9876543210 aaaa bbbb \xE2\x82\xAC\xC3\xA9\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97";
    const std::string line(400, 'W');
    const std::vector<std::vector<LabelCase>> scenes = {
        {{"Hello, World!", 30, Color3B(255, 255, 255), 1.0f, Vec2(180, 320), Vec2(0.5f, 0.5f), 1.0f}},
        {{"aaaa bbbb aaaa", 45, Color3B(255, 0, 0), 1.0f, Vec2(180.3f, 320.7f), Vec2(0.5f, 0.5f), 1.0f},
         {"abba", 45, Color3B(0, 255, 0), 0.5f, Vec2(100.6f, 300.2f), Vec2(0, 0), 1.0f},
         {"bab", 45, Color3B(255, 0, 0), 0.13f, Vec2(250.1f, 330.9f), Vec2(1, 1), 1.5f}},
        {{mixed, 12, Color3B(12, 200, 99), 1.0f, Vec2(10.25f, 600.5f), Vec2(0, 0.5f), 1.0f},
         {mixed, 30, Color3B(200, 100, 50), 0.77f, Vec2(180, 400), Vec2(0.5f, 0.5f), 1.0f},
         {mixed, 61, Color3B(255, 255, 255), 1.0f, Vec2(180, 200), Vec2(0.5f, 0.5f), 1.0f},
         {"\xF0\x9F\x98\x80 \xE2\x98\x83 \xC3\x80\xC3\x89\xC3\x8E\xC3\xB5\xC3\xBC gjpqy", 37, Color3B(90, 90, 255),
          1.0f, Vec2(180, 60), Vec2(0.5f, 0.5f), 0.8f}},
        {{line, 20, Color3B(255, 255, 0), 1.0f, Vec2(180, 500), Vec2(0.5f, 0.5f), 1.0f},
         {line, 20, Color3B(255, 255, 0), 1.0f, Vec2(-2000, 300), Vec2(0.5f, 0.5f), 1.0f},
         {"Wide", 50, Color3B(0, 255, 255), 0.6f, Vec2(360, 100), Vec2(0.5f, 0.5f), 2.0f},
         {"below", 30, Color3B(255, 0, 255), 1.0f, Vec2(180, -5), Vec2(0.5f, 0.5f), 1.0f}},
    };
    testsupport::LogCapture quiet;
    for (size_t s = 0; s < scenes.size(); ++s) {
        std::vector<Text*> labels;
        for (const LabelCase& c : scenes[s]) {
            Text* made = label(c.text, c.position.x, c.position.y);
            made->setFontSize(c.size);
            made->setColor(c.colour);
            made->setOpacity(c.opacity);
            made->setAnchorPoint(c.anchor);
            made->setScale(c.scale);
            labels.push_back(made);
        }
        // Twice: as built, then with the first recoloured and the second's
        // string grown.
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                labels[0]->setColor(Color3B(255, 255, 0));
                if (labels.size() > 1)
                    labels[1]->setString(labels[1]->getString() + "ab\xE2\x82\xAC");
            }
            // This frame has to come first: it builds the glyphs and the size that the
            // LoneGlyphLabel nodes read, and a hidden label would not build them.
            const Frame shared = drawFrame();
            std::vector<LoneGlyphLabel*> lone;
            for (Text* made : labels) {
                made->setVisible(false);
                lone.push_back(LoneGlyphLabel::create(made));
                scene->addChild(lone.back());
            }
            const Frame reference = drawFrame();
            // Puts the scene back for the second round, which draws the labels themselves again.
            for (size_t i = 0; i < labels.size(); ++i) {
                labels[i]->setVisible(true);
                scene->removeChild(lone[i], true);
            }
            ASSERT_EQ(shared.pixels.size(), reference.pixels.size());
            // One level out of 255 is allowed for rounding, as positions between pixels and scaled
            // quads sample between texels.
            EXPECT_LE(testsupport::largestColourDifference(shared, reference), 1)
                << "scene " << s << ", round " << round;
            // Rules out two blank frames, which would also match.
            EXPECT_GT(coloursIn(shared, 0, shared.height).lit, 1000) << "scene " << s;
        }
        // Empties the scene and the pool before the next scene, so that its pictures are made
        // anew. The count after the loop confirms that nothing was left over.
        scene->removeAllChildren(true);
        testsupport::drainPool();
    }
    EXPECT_EQ(GlyphCache::getImageCount(), 0u);
}

} // namespace

// Glyphs share pages; on whole pixels, one texel per pixel, each pixel
// samples a texel's centre, so the pages give the pixels of textures of
// their own byte for byte. Between pixels or scaled, a sample halfway
// between two texels rounds by its texture coordinate, exact in a page
// (sides of powers of two) and not over a glyph's own odd width: one level
// at most. And a long label of one font and size is one draw call.
TEST_F(TextGlyphsTest, GlyphPagesDrawTheGlyphsOfTexturesOfTheirOwn)
{
    struct Case {
        const char* what;
        TextLayout layout;
        Vec2 position;
        float scale;
        int tolerance;
    };
    const Case cases[] = {
        {"typeset on whole pixels", TextLayout::Typeset, Vec2(40, 320), 1.0f, 0},
        {"typeset between pixels", TextLayout::Typeset, Vec2(40.5f, 320.25f), 1.0f, 1},
        {"typeset scaled", TextLayout::Typeset, Vec2(40, 320), 1.3f, 1},
        {"compact", TextLayout::Compact, Vec2(180, 320), 1.0f, 1},
    };
    const std::string text = "Best 0123456789 gjpqy WAVE";
    testsupport::LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frames[2];
        for (const bool pages : {true, false}) {
            // Takes effect for pictures made from now on, so it is set before the label exists.
            // The clean-up at the end of the loop matters for the same reason: a picture still
            // cached would be used again in the wrong mode.
            GlyphCache::setPagesEnabled(pages);
            Text* made = label(text, c.position.x, c.position.y);
            made->setLayout(c.layout);
            made->setAnchorPoint(Vec2(0, 0.5f));
            made->setScale(c.scale);
            made->setColor(Color3B(250, 200, 40));
            frames[pages ? 0 : 1] = drawFrame();
            // Shows that the two frames really were drawn in different modes; without this a
            // switch that did nothing would pass the comparison.
            EXPECT_EQ(Access::glyphs(made)[0]->getImage()->isInPage(), pages);
            scene->removeAllChildren(true);
            testsupport::drainPool();
        }
        // The setting is global and the inner loop ends with pages off, so it has to be turned on
        // again for the draw-call check below and for later tests.
        GlyphCache::setPagesEnabled(true);
        ASSERT_EQ(frames[0].pixels.size(), frames[1].pixels.size());
        EXPECT_LE(testsupport::largestColourDifference(frames[0], frames[1]), c.tolerance);
        EXPECT_GT(coloursIn(frames[0], 0, frames[0].height).lit, 500);
    }

    // Typeset over lines, inside the window: geometry reaching past its
    // edge is batched apart.
    std::string lines;
    for (int line = 0; line < 8; ++line)
        lines += (line ? "\n" : "") + std::string(25, 'x').replace(0, 4, text.substr(line * 3, 4));
    Text* longLabel = label(lines, 10, 320);
    longLabel->setLayout(TextLayout::Typeset);
    longLabel->setAnchorPoint(Vec2(0, 0.5f));
    longLabel->setFontSize(12);
    testsupport::runFrame();
    ASSERT_EQ(Access::glyphs(longLabel).size(), 8u * 25u + 7u) << "line breaks included";
    EXPECT_EQ(Director::getInstance()->getFrameCounters().drawCalls, 1);
    // Five of the eight lines have one space among their first four characters, so 200 - 5 = 195
    // quads are expected, all in the single draw call.
    EXPECT_EQ(Director::getInstance()->getFrameCounters().quads,
              static_cast<int>(std::count_if(lines.begin(), lines.end(), [](char c) { return c != ' ' && c != '\n'; })))
        << "spaces draw nothing";
}
