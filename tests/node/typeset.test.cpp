/*
 * Checks the placement of typeset labels against numbers read from FreeType directly. FontProbe
 * opens the same font bytes the label uses and gives advances, kerning, bearings and line metrics;
 * the tests work out from them where ink should be, draw a frame and find the lit pixels with
 * inkIn and its helpers. The other tests compare a label with itself: measured and drawn, compact
 * and typeset, before and after a change. The probe keeps one current size, so setSize has to
 * match the label's font size before any metric is read.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/scene.h"
#include "plenko/node/text.h"
#include "testfont.h"

using namespace plenko;

namespace {

using testsupport::Frame;

// The font without kerning, set against the default font, which has it.
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// FreeType read directly, as the reference the labels are checked against.
class FontProbe {
public:
    // The font file's bytes must outlive the probe.
    explicit FontProbe(const std::string& bytes)
    {
        FT_Init_FreeType(&library);
        // FreeType reads the bytes in place. If this fails, opened stays false and none of the
        // measuring methods may be called, since they use face without a check.
        opened = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                    static_cast<FT_Long>(bytes.size()), 0, &face) == 0;
    }
    ~FontProbe()
    {
        // The face belongs to the library, so it has to go first.
        if (opened)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // A copy would free the same face and library a second time.
    FontProbe(const FontProbe&) = delete;
    FontProbe& operator=(const FontProbe&) = delete;

    // Scales everything the methods below return, until the next call.
    void setSize(int size) { FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size), static_cast<FT_UInt>(size)); }
    bool hasKerning() const { return FT_HAS_KERNING(face); }
    // 26.6 values.
    long advance(char16_t code)
    {
        // In 26.6 a pixel is 64 units, so an advance of 640 moves the pen by 10 pixels.
        FT_Load_Char(face, code, FT_LOAD_DEFAULT);
        return face->glyph->advance.x;
    }
    long kerning(char16_t left, char16_t right)
    {
        FT_Vector delta{0, 0};
        // Kerning is looked up by glyph index, not by character code. The default mode gives
        // scaled values fitted to whole pixels, negative where a pair moves together.
        FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta);
        return delta.x;
    }
    // The rendered bitmap's bearings and size, in pixels.
    struct Bitmap {
        // top counts from the baseline up to the bitmap's upper edge, so top - rows is its lower
        // edge: 17 - 23 = -6 reaches six rows below the baseline.
        int left, top, width, rows;
    };
    Bitmap bitmap(char16_t code)
    {
        // Each load overwrites the face's single glyph slot, so the numbers are copied out before
        // the next one.
        FT_Load_Char(face, code, FT_LOAD_RENDER);
        const FT_GlyphSlot slot = face->glyph;
        return {slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                static_cast<int>(slot->bitmap.rows)};
    }
    int ascender() const { return pixels(face->size->metrics.ascender); }
    // Negative for a font that reaches below the baseline, which is why the tests subtract it to
    // get a height.
    int descender() const { return pixels(face->size->metrics.descender); }
    int lineHeight() const { return pixels(face->size->metrics.height); }

    // The pen after setting `text` on one line (advances plus kerning), in
    // 26.6, and where each character's pen origin lands in whole pixels.
    long penAfter(const std::u16string& text, std::vector<int>* origins = nullptr)
    {
        long pen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Kerning moves the pen before the origin is noted, so it shifts the right-hand
            // character. Two advances of 20 pixels with a kerning of -2 give origins 0 and 18 and
            // a final pen of 38.
            if (i > 0)
                pen += kerning(text[i - 1], text[i]);
            if (origins)
                origins->push_back(pixels(pen));
            pen += advance(text[i]);
        }
        return pen;
    }
    int width(const std::u16string& text) { return pixels(penAfter(text)); }

    // Rounds to the nearest pixel, halves upward: 95 gives 1 and 96 gives 2. Dividing by 64.0 lets
    // floor round negative values down as well, so -33 gives -1, where integer division would give
    // 0.
    static int pixels(long value) { return static_cast<int>(std::floor((value + 32) / 64.0)); }

    bool opened = false;

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Columns and rows of a frame's lit pixels within a box of rows.
struct Ink {
    // The starting values lie beyond any frame, so the first lit pixel sets all four edges. Rows
    // count upward from the bottom, and all edges are inclusive.
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    bool any() const { return right >= 0; }
};

// The box includes both its end columns and rows. It is clamped to the frame, so a box partly or
// wholly outside is allowed and finds only what is inside.
Ink inkIn(const Frame& frame, int x0, int x1, int y0, int y1)
{
    Ink ink;
    for (int y = std::max(y0, 0); y <= std::min(y1, frame.height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, frame.width - 1); ++x)
            if (frame.channel(x, y, 0) | frame.channel(x, y, 1) | frame.channel(x, y, 2)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
    return ink;
}

Ink inkOf(const Frame& frame)
{
    return inkIn(frame, 0, frame.width - 1, 0, frame.height - 1);
}

// The lit pixels in runs of columns with empty columns between them, left
// to right: one per glyph when the glyphs do not touch.
std::vector<Ink> glyphGroups(const Frame& frame)
{
    std::vector<Ink> groups;
    int start = -1;
    // Runs one column past the frame. That column counts as unlit, so a run touching the right
    // edge is closed like the others.
    for (int x = 0; x <= frame.width; ++x) {
        const bool lit = x < frame.width && inkIn(frame, x, x, 0, frame.height - 1).any();
        if (lit && start < 0)
            start = x;
        if (!lit && start >= 0) {
            groups.push_back(inkIn(frame, start, x - 1, 0, frame.height - 1));
            start = -1;
        }
    }
    return groups;
}

int countCharLines(const std::string& out)
{
    // Matches a complete line with three spaces after the first number, the form logged when a
    // glyph object is built.
    static const std::regex line("^ char \\d+   \\d+ \\d+$");
    std::istringstream in(out);
    int count = 0;
    for (std::string text; std::getline(in, text);)
        count += std::regex_match(text, line) ? 1 : 0;
    return count;
}

// A label's size asked while no GL context is current on this thread.
Vec2 sizeWithoutContext(const Text& label)
{
    // Remembered and made current again afterwards, because the draws that follow need the
    // context.
    GLFWwindow* window = glfwGetCurrentContext();
    glfwMakeContextCurrent(nullptr);
    const Vec2 size = label.getContentSize();
    glfwMakeContextCurrent(window);
    return size;
}

// Turns each byte into one UTF-16 unit, which is right for ASCII only; a character of several
// UTF-8 bytes would become several units.
std::u16string units(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

class TypesetTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The label's default font and the probe come from the same bytes, so any difference found
        // lies in the layout. The file has to exist before the engine starts.
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), fontData));
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        ASSERT_TRUE(font.opened);
    }

    // A typeset label with its box's bottom-left corner at (x, y).
    Text* typeset(const std::string& text, float x, float y, int size = 30)
    {
        Text* label = Text::create(text);
        label->setLayout(TextLayout::Typeset);
        label->setFontSize(size);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    }

    testsupport::TempDir dir;
    // Declared before the probe on purpose: members are built in this order and destroyed in
    // reverse, so the bytes exist for as long as the probe reads them.
    const std::string fontData = testsupport::fontBytes();
    FontProbe font{fontData};
};

TEST_F(TypesetTest, GlyphsHangFromTheBaselineByTheirBearings)
{
    // Against "o": a descender reaches lower, an apostrophe sits high,
    // capitals, accented letters and a code above U+00FF stand on the same
    // baseline. Spaces keep the glyphs' ink apart.
    const std::u16string text = u"o p g ' H \u00e9 \u20ac";
    const int size = 40;
    typeset("o p g ' H \xC3\xA9 \xE2\x82\xAC", 20, 200, size);
    const Frame frame = drawFrame();
    font.setSize(size);
    // The box's bottom is the descender line. With a descender of -10 the baseline lies at row
    // 210.
    const int baseline = 200 - font.descender();

    const std::vector<Ink> groups = glyphGroups(frame);
    std::u16string shown;
    for (char16_t c : text)
        if (c != u' ')
            shown.push_back(c);
    // Spaces leave no ink and so no group, and an accent shares its letter's columns, so one group
    // per visible character is left.
    ASSERT_EQ(groups.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const FontProbe::Bitmap bitmap = font.bitmap(shown[i]);
        SCOPED_TRACE(static_cast<int>(shown[i]));
        // The baseline row is the first one above the line, so a bitmap with top 22 ends at row
        // baseline + 21. With 22 rows it starts at the baseline itself.
        EXPECT_NEAR(groups[i].top, baseline + bitmap.top - 1, 1);
        EXPECT_NEAR(groups[i].bottom, baseline + bitmap.top - bitmap.rows, 1);
    }
    const FontProbe::Bitmap o = font.bitmap(u'o'), p = font.bitmap(u'p');
    EXPECT_NEAR(groups[0].bottom - groups[1].bottom, (p.rows - p.top) - (o.rows - o.top), 1)
        << "p's bottom row is lower than o's by the descent FreeType gives";
    // A bound that does not depend on FreeType: at size 40 the p has to reach more than six rows
    // lower than the o.
    EXPECT_GT(groups[0].bottom - groups[1].bottom, size / 6);
    EXPECT_GT(groups[3].bottom, baseline + o.top / 2) << "the apostrophe sits high, where a comma never is";
}

TEST_F(TypesetTest, KerningPullsPairsTogetherAsTheFontSays)
{
    struct Case {
        const char* fontFile; // empty: the default font
        bool kerned;
    };
    for (const Case& c : {Case{"", true}, Case{kMono, false}}) {
        // An empty path means the default font, whose bytes the fixture holds. The copy is
        // declared before the probe, which reads from it.
        const std::string bytes = *c.fontFile ? testsupport::readFile(c.fontFile) : fontData;
        FontProbe probe(bytes);
        ASSERT_TRUE(probe.opened);
        // Makes sure the two fonts still differ in the way the cases assume; otherwise the checks
        // below would prove nothing about kerning.
        ASSERT_EQ(probe.hasKerning(), c.kerned) << c.fontFile;
        for (int size : {20, 30, 48}) {
            SCOPED_TRACE(std::string(c.fontFile) + " at " + std::to_string(size));
            probe.setSize(size);
            const long kern = probe.kerning(u'A', u'V');
            if (c.kerned) {
                ASSERT_LT(kern, 0) << "DejaVu Sans kerns A and V (its kern table)";
            } else {
                ASSERT_EQ(kern, 0);
            }
            Text* pair = typeset("AV", 20, 300, size);
            pair->setFontFile(c.fontFile);
            Text* a = typeset("A", 20, 100, size);
            a->setFontFile(c.fontFile);
            Text* v = typeset("V", 20, 100, size);
            v->setFontFile(c.fontFile);
            // The sum is rounded once, as a line's width is, rather than each advance on its own.
            const float want = FontProbe::pixels(probe.advance(u'A') + kern + probe.advance(u'V'));
            EXPECT_EQ(pair->getContentSize().x, want);
            // The width saved by setting the letters together is the kerning: with advances of 20
            // and a kerning of -2, 20 + 20 - 38 = 2. Rounding separate widths agrees like this
            // when the values are whole pixels.
            EXPECT_EQ(a->getContentSize().x + v->getContentSize().x - pair->getContentSize().x,
                      -FontProbe::pixels(kern));

            // The V's ink starts where the kerned pen puts it.
            a->removeFromParent();
            // The single letters were only there to be measured; the frame should show just the
            // pair.
            v->removeFromParent();
            const Frame frame = drawFrame();
            const FontProbe::Bitmap bitmapA = probe.bitmap(u'A'), bitmapV = probe.bitmap(u'V');
            const Ink ink = inkIn(frame, 0, frame.width - 1, 250, 400);
            // The label starts at column 20, and A's bearing shifts its ink from there.
            EXPECT_NEAR(ink.left, 20 + bitmapA.left, 1);
            EXPECT_NEAR(ink.right + 1,
                        20 + FontProbe::pixels(probe.advance(u'A') + kern) + bitmapV.left + bitmapV.width, 1);
            // Taken out before the next size, whose pair is set at the same place.
            pair->removeFromParent();
        }
    }
}

TEST_F(TypesetTest, LinesBreakAlignAndWrap)
{
    // The size that typeset() uses when none is given.
    font.setSize(30);
    struct Case {
        const char* what;
        std::string text;
        TextAlign align;
        // The wrapping width: a line's advance width plus this; 0 for none.
        std::string widthOf;
        // Extra pixels of room. With 0 the line has to fit a width exactly equal to its own.
        float slack;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"line breaks, left", "Top\nmiddle line\nend", TextAlign::Left, "", 0, {"Top", "middle line", "end"}},
        {"line breaks, centred", "Top\nmiddle line\nend", TextAlign::Center, "", 0, {"Top", "middle line", "end"}},
        {"line breaks, right", "Top\nmiddle line\nend", TextAlign::Right, "", 0, {"Top", "middle line", "end"}},
        {"an empty line", "ab\n\ncd", TextAlign::Left, "", 0, {"ab", "", "cd"}},
        {"wrapped at spaces",
         "the quick brown fox jumps",
         TextAlign::Left,
         "the quick brown",
         2,
         {"the quick brown", "fox jumps"}},
        {"exactly as wide as the width", "mmm mmm mmm", TextAlign::Left, "mmm mmm", 0, {"mmm mmm", "mmm"}},
        {"the spaces wrapped at are dropped", "ab   cd ef", TextAlign::Right, "ab", 1, {"ab", "cd", "ef"}},
        {"a word longer than the width",
         "a extraordinarily b",
         TextAlign::Center,
         "a b",
         0,
         {"a", "extraordinarily", "b"}},
        {"wrapping within paragraphs",
         "one two\nthree four",
         TextAlign::Left,
         "three",
         4,
         {"one", "two", "three", "four"}},
    };
    const float x0 = 20, y0 = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren(true);
        Text* label = typeset(c.text, x0, y0);
        label->setAlignment(c.align);
        // Without a reference line the label keeps its default of no wrapping.
        if (!c.widthOf.empty())
            label->setMaxLineWidth(static_cast<float>(font.width(units(c.widthOf))) + c.slack);

        // The box is as wide as the widest line, not as the wrapping width, so a word too long to
        // fit makes it wider than the limit.
        int boxWidth = 0;
        for (const std::string& line : c.lines)
            boxWidth = std::max(boxWidth, font.width(units(line)));
        const int count = static_cast<int>(c.lines.size());
        // One line from ascender to descender, plus a line height for each further one. With 28,
        // -7 and 35, three lines are 35 + 70 = 105 high.
        const int boxHeight = font.ascender() - font.descender() + (count - 1) * font.lineHeight();
        EXPECT_EQ(label->getContentSize().x, boxWidth);
        EXPECT_EQ(label->getContentSize().y, boxHeight);

        const Frame frame = drawFrame();
        EXPECT_EQ(label->getContentSize().x, boxWidth) << "after the draw";
        EXPECT_EQ(label->getContentSize().y, boxHeight) << "after the draw";
        // Nothing above the first line's ascender or below the last line's
        // descender.
        const Ink all = inkOf(frame);
        ASSERT_TRUE(all.any());
        EXPECT_GE(all.bottom, y0);
        EXPECT_LT(all.top, y0 + boxHeight);
        for (int k = 0; k < count; ++k) {
            const std::u16string line = units(c.lines[static_cast<size_t>(k)]);
            SCOPED_TRACE("line " + std::to_string(k) + ": " + c.lines[static_cast<size_t>(k)]);
            // Counted down from the top of the box. With the same numbers and the bottom at 60,
            // the baselines are 137, 102 and 67, and the last descender ends at 60 again.
            const int baseline = static_cast<int>(y0) + boxHeight - font.ascender() - k * font.lineHeight();
            // Only the rows strictly between this line's descender and ascender are searched, so
            // ink of the lines above and below does not count.
            const Ink ink =
                inkIn(frame, 0, frame.width - 1, baseline + font.descender() + 1, baseline + font.ascender() - 1);
            // An empty line takes up its height but shows nothing. It also has no first or last
            // character to look up below.
            if (line.empty()) {
                EXPECT_FALSE(ink.any());
                continue;
            }
            ASSERT_TRUE(ink.any());
            const int width = font.width(line);
            int start = static_cast<int>(x0);
            if (c.align == TextAlign::Center)
                start += (boxWidth - width) / 2;
            else if (c.align == TextAlign::Right)
                start += boxWidth - width;
            std::vector<int> origins;
            font.penAfter(line, &origins);
            const FontProbe::Bitmap first = font.bitmap(line.front()), last = font.bitmap(line.back());
            EXPECT_NEAR(ink.left, start + first.left, 1);
            // The right end is the last character's pen origin plus its bearing and bitmap width,
            // not the line's advance width. The 1 is added because ink.right is the last lit
            // column itself.
            EXPECT_NEAR(ink.right + 1, start + origins.back() + last.left + last.width, 1);
        }
    }
}

TEST_F(TypesetTest, TheAnchorPlacesTheBoxAsItPlacesASprite)
{
    struct Case {
        Vec2 anchor;
        float rotation;
        float scale;
    };
    const Case cases[] = {
        {Vec2(0.5f, 0.5f), 0, 1},
        {Vec2(1, 1), 0, 1},
        {Vec2(0, 1), 0, 2},
        {Vec2(0.5f, 0.5f), 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y) + " turned " +
                     std::to_string(c.rotation) + " scaled " + std::to_string(c.scale));
        scene->removeAllChildren(true);
        // Two lines of different length, so width and height differ and a quarter turn that failed
        // to swap them would show.
        Text* label = typeset("Hg\nAVery", 180, 320);
        label->setAnchorPoint(c.anchor);
        label->setRotation(c.rotation);
        label->setScale(c.scale);
        const Vec2 size = label->getContentSize();
        const Rect box = label->getGlobalBoundingBox();
        const bool turned = c.rotation != 0;
        // getContentSize leaves scale and rotation out, while the global box has both: it is
        // multiplied by the scale, and at 90 degrees the sides trade places.
        EXPECT_NEAR(box.width, (turned ? size.y : size.x) * c.scale, 1e-3);
        EXPECT_NEAR(box.height, (turned ? size.x : size.y) * c.scale, 1e-3);
        if (!turned) {
            // The anchor's point of the box is on the position (within the
            // half pixel the corner is rounded by).
            EXPECT_NEAR(box.x + c.anchor.x * box.width, 180, 0.5f * c.scale);
            EXPECT_NEAR(box.y + c.anchor.y * box.height, 320, 0.5f * c.scale);
        } else {
            // Turning about the middle leaves the middle where it is, so it can be checked without
            // knowing which corner went where.
            EXPECT_NEAR(box.x + box.width / 2, 180, 0.5f);
            EXPECT_NEAR(box.y + box.height / 2, 320, 0.5f);
        }

        const Ink ink = inkOf(drawFrame());
        ASSERT_TRUE(ink.any());
        // One pixel is allowed on each side, since the box has fractional edges and lit pixels are
        // whole.
        EXPECT_GE(ink.left, box.getMinX() - 1);
        EXPECT_LE(ink.right + 1, box.getMaxX() + 1);
        EXPECT_GE(ink.bottom, box.getMinY() - 1);
        EXPECT_LE(ink.top + 1, box.getMaxY() + 1);
        // The ink nearly fills the box along the lines: "AVery" is the wider
        // line and starts and ends close to the box's edges.
        if (!turned)
            EXPECT_GT(ink.right - ink.left, box.width - 6 * c.scale);
        else
            EXPECT_GT(ink.top - ink.bottom, box.height - 6);
    }
}

TEST_F(TypesetTest, MeasuredWithoutTheGlContextExactlyAsDrawn)
{
    struct Case {
        const char* text;
        int fontSize;
        float maxWidth;
        TextAlign align;
    };
    const Case cases[] = {
        {"Typeset: AV To", 30, 0, TextAlign::Left},
        {"pointer\n'quoted'", 24, 0, TextAlign::Center},
        {"Gr\u00fc\u00dfe \u4e2d \u20ac 3", 17, 60, TextAlign::Right},
        {"one two three four five six", 30, 100, TextAlign::Left},
        {"", 45, 0, TextAlign::Left},
        {"\n\n", 20, 0, TextAlign::Left},
    };
    // One label serves all cases, so each measurement has to notice that text, size, width and
    // alignment changed since the last draw.
    Text* label = typeset("", 180, 320);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setString(c.text);
        label->setFontSize(c.fontSize);
        label->setMaxLineWidth(c.maxWidth);
        label->setAlignment(c.align);
        // Taken after the changes and before measuring, so a picture rendered just to find a size
        // would raise the count.
        const std::size_t images = GlyphCache::getImageCount();
        const Vec2 measured = sizeWithoutContext(*label);
        EXPECT_EQ(GlyphCache::getImageCount(), images) << "measuring renders nothing";
        EXPECT_GT(measured.y, 0) << "even an empty string is one line high";
        drawFrame();
        // Asked again after the draw, still without a context, to show that drawing lays the text
        // out to the very same size.
        const Vec2 drawn = sizeWithoutContext(*label);
        EXPECT_EQ(drawn.x, measured.x);
        EXPECT_EQ(drawn.y, measured.y);
    }
}

TEST_F(TypesetTest, LayoutAlignmentAndWidthChangesPlaceTheSameGlyphsAgain)
{
    Text* label = Text::create("Wrap these words");
    label->setPosition(180, 320);
    scene->addChild(label);
    EXPECT_EQ(label->getLayout(), TextLayout::Compact) << "labels are compact by default";
    EXPECT_EQ(label->getAlignment(), TextAlign::Left);
    EXPECT_EQ(label->getMaxLineWidth(), 0.0f);
    drawFrame();
    const Vec2 compact = label->getContentSize();
    const Ink compactInk = inkOf(drawFrame());

    // Starts after the glyphs were built and drawn, so each matching line from here on would mean
    // a rebuild.
    testsupport::LogCapture capture;
    label->setLayout(TextLayout::Typeset);
    const Vec2 oneLine = label->getContentSize();
    EXPECT_NE(oneLine.x, compact.x) << "advances and kerning, not bitmap widths and gaps";
    const Ink typesetInk = inkOf(drawFrame());
    EXPECT_NE(typesetInk.left, compactInk.left);

    // Half the width of the whole line forces at least one break, which makes the label narrower
    // and higher.
    label->setMaxLineWidth(oneLine.x / 2);
    const Vec2 wrapped = label->getContentSize();
    EXPECT_LT(wrapped.x, oneLine.x);
    EXPECT_GT(wrapped.y, oneLine.y);
    const Ink wrappedInk = inkOf(drawFrame());
    EXPECT_GT(wrappedInk.top - wrappedInk.bottom, typesetInk.top - typesetInk.bottom);

    label->setAlignment(TextAlign::Right);
    // Drawn so that the new alignment is really applied; otherwise the count of built glyphs would
    // not cover this change.
    drawFrame();
    label->setMaxLineWidth(-5);
    EXPECT_EQ(label->getMaxLineWidth(), 0.0f) << "a negative width wraps nothing";
    // With the limit gone the text is back on one line, as wide as when first measured.
    EXPECT_EQ(label->getContentSize().x, oneLine.x);
    drawFrame();
    EXPECT_EQ(countCharLines(capture.out()), 0) << "no glyph was built again";

    label->setLayout(TextLayout::Compact);
    EXPECT_EQ(label->getContentSize().x, compact.x);
    const Ink back = inkOf(drawFrame());
    // Equal edges on all four sides show that the way through the typeset layout left nothing
    // behind in the compact one.
    EXPECT_EQ(back.left, compactInk.left);
    EXPECT_EQ(back.right, compactInk.right);
    EXPECT_EQ(back.bottom, compactInk.bottom);
    EXPECT_EQ(back.top, compactInk.top);
}

TEST_F(TypesetTest, TheDefaultLayoutIsTakenByLabelsMadeAfterIt)
{
    Text* before = Text::create("x");
    // The default is shared by all labels, so the test first makes sure nothing before it left
    // another value.
    ASSERT_EQ(Text::getDefaultLayout(), TextLayout::Compact);
    Text::setDefaultLayout(TextLayout::Typeset);
    Text* after = Text::create("x");
    // Put back at once, since the setting outlives this test and would change labels made by later
    // ones.
    Text::setDefaultLayout(TextLayout::Compact);
    Text* last = Text::create("x");
    EXPECT_EQ(before->getLayout(), TextLayout::Compact);
    EXPECT_EQ(after->getLayout(), TextLayout::Typeset);
    EXPECT_EQ(last->getLayout(), TextLayout::Compact);
}

TEST_F(TypesetTest, ACompactLabelKeepsItsPixelsAndPicturesBesideATypesetOne)
{
    Text* compact = Text::create("Hxgpy 12");
    compact->setPosition(180, 500);
    scene->addChild(compact);
    // The compact label alone, kept as the picture to compare with. It stands near row 500, clear
    // of the rows the typeset label will use.
    const Frame alone = drawFrame();
    const std::size_t images = GlyphCache::getImageCount();

    // The same text in the same default font, size and colour, so it needs no pictures beyond
    // those already there. The narrow width makes it wrap as well.
    typeset("Hxgpy 12", 20, 100)->setMaxLineWidth(60);
    const Frame beside = drawFrame();
    EXPECT_EQ(GlyphCache::getImageCount(), images) << "the typeset label shows the compact one's pictures";
    // Makes sure the typeset label was really drawn; otherwise unchanged pixels would say nothing.
    ASSERT_TRUE(inkIn(beside, 0, beside.width - 1, 0, 300).any());
    int changed = 0;
    // Only the rows from 400 up are compared, where the compact label stands and the typeset one
    // does not reach.
    for (int y = 400; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x)
            changed += alone.rgbaAt(x, y) != beside.rgbaAt(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
    // The compared rows have to hold the compact label's ink, or finding no change there would be
    // trivial.
    EXPECT_TRUE(inkIn(alone, 0, alone.width - 1, 400, alone.height - 1).any());
}

} // namespace
