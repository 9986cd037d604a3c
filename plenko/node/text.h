#pragma once

#include <string>
#include <vector>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plenko {

class CharBitMap;

/// A one-line text label, drawn as one textured quad per UTF-16 code unit of
/// its UTF-8 string, in the font "3.ttf" (looked up as ResourcePath
/// describes) or in a font file of the label's own (setFontFile). Glyphs are
/// rebuilt lazily in draw() after the string or font size changed, and
/// recoloured after the colour changed. Each character has a glyph object
/// of its own, but the rendered pictures and their textures are shared by
/// every glyph of the same font, size, character and colour (GlyphCache),
/// and glyphs outside the window are not drawn: a long string costs what
/// its distinct characters and its visible part do. The label's string
/// length in bytes is counted in Ref::s_objectcount while it lives.
/// Main thread only; needs the GL context (Director::init) to be made and
/// drawn, but not to be measured (getContentSize).
class PLENKO_API Text : public Node {
public:
    /// Font size 30, white, empty string, the default font. Opens "3.ttf" the
    /// first time such a label is made in the process; if it cannot be
    /// opened, logs "open ttf file error" and a line naming the file looked
    /// for and why, and ends the process with exit status 1.
    Text();
    /// Drops the glyphs; pictures no other label uses go with them.
    ~Text() override;

    /// new Text, autoreleased, with the given string (UTF-8 bytes).
    static Text* create(const std::string& text);
    /// new Text in the font file fontFile (see setFontFile), autoreleased.
    /// The default font is not needed for it: a game may ship its own font
    /// alone.
    static Text* create(const std::string& text, const std::string& fontFile);

    /// Opens the default font, "3.ttf" (found as ResourcePath says), unless
    /// it is open already; labels made later use it. False when it cannot be
    /// opened, with the full path looked for and the reason in error (when
    /// given); the next call tries again. Lets a game check its font at
    /// start instead of ending at its first label.
    static bool loadFont(std::string* error);

    /// Replaces the string (UTF-8 bytes); glyphs are rebuilt at the next draw.
    void setString(const std::string& text);
    /// The string as given (UTF-8 bytes).
    const std::string& getString() const;
    /// Pixel size of the font; also scales spacing and placement. Glyphs are
    /// rebuilt at the next draw.
    void setFontSize(int size);
    /// The font's pixel size; 30 by default.
    int getFontSize() const;
    /// Draws the label in the TrueType font in path (looked up as
    /// ResourcePath describes), rebuilding its glyphs. Each path is opened
    /// once per process and shared by every label that names it. A font
    /// that cannot be opened logs one line naming the path (once per path)
    /// and the label draws nothing (its content size is 0 wide) until
    /// another font is chosen. An empty path goes back to the default
    /// "3.ttf" under the constructor's rule.
    void setFontFile(const std::string& path);
    /// The path given to setFontFile; empty for the default font.
    const std::string& getFontFile() const;
    /// The laid-out size of the line in pixels: x = the width, y = the font
    /// size; exactly the size the next draw lays the glyphs out with. Up to
    /// date at once after setString, setFontSize or setFontFile, before any
    /// draw. Needs no GL context and builds no glyphs: until the glyphs are
    /// rebuilt (at the next draw) the width comes from the font's glyph
    /// metrics, measured once per change.
    Vec2 getContentSize() const override;
    /// The line's content size placed by the anchor point:
    /// (-size * anchor, size) with getContentSize()'s size.
    Rect getContentRect() const override;
    /// Text colour; glyphs are recoloured at the next draw.
    void setColor(const Color3B& color);
    /// The text colour; white by default.
    const Color3B& getColor() const;

    /// Brings the glyphs up to date, draws them centred on the position by
    /// the anchor point (bottoms of characters up to U+00FF on one line),
    /// then steps the actions and draws the children. A hidden label draws
    /// nothing and keeps its pending changes for later.
    void draw() override;

protected:
    /// Drops the glyphs; pictures no other label uses go with them.
    void clear();
    /// Makes one glyph per UTF-16 code unit of the string and measures the
    /// line into `size` (and each glyph's place in it).
    void updateString();
    /// Gives every glyph its picture in the current colour.
    void updateColor();
    /// One new glyph in the current font, size and colour, logged; its
    /// picture is rendered and uploaded only when no glyph shows it yet.
    /// The caller owns the returned reference. A code the font lacks gives
    /// the font's fallback glyph.
    CharBitMap* getCharBitMapData(unsigned short charCode);

    /// The string, UTF-8 bytes.
    std::string text;
    /// The font's pixel size.
    int fontSize;
    /// True when the glyphs must be rebuilt before the next draw.
    bool stringDirty;
    /// True when the glyphs must be recoloured before the next draw.
    bool colorDirty;
    /// The text colour.
    Color3B color;
    /// One glyph per UTF-16 code unit of the string, in order.
    std::vector<RefPtr<CharBitMap>> charBitMaps;
    /// After a rebuild: x = the line's width in pixels, y = the font size.
    Vec2 size;

private:
    PLENKO_TEST_ACCESS

    /// For create(text, fontFile): skips the default font.
    explicit Text(const std::string& fontFile);
    /// Rebuilds the glyphs if the string, size or font changed.
    void refreshGlyphs();
    /// Marks the glyphs and the measured size out of date.
    void invalidateLayout();
    /// The line's size from the font's metrics alone (no render, no
    /// upload), as updateString() would lay it out now.
    Vec2 measureLine() const;
    void drawGlyphs();
    /// The shared face for the default font; ends the process when it
    /// cannot be opened.
    static FT_FaceRec_* defaultFace();

    // One FreeType library and face serve every label: each glyph request
    // sets its own pixel size first, so sharing the face is safe.
    /// The face the glyphs are made from (shared, not owned); null when the
    /// chosen font could not be opened.
    FT_FaceRec_* face;
    /// The path given to setFontFile; empty for the default font.
    std::string fontFile;
    /// After a rebuild: each glyph's centre, in pixels from the line's left
    /// edge.
    std::vector<float> centres;
    /// After a rebuild: the largest layout width of a glyph, in pixels.
    int widestGlyph;
    /// measureLine()'s result while the glyphs are out of date, kept until
    /// the string, font or size changes again.
    mutable Vec2 measuredSize;
    /// Whether measuredSize belongs to the current string, font and size.
    mutable bool measured;

    static FT_LibraryRec_* s_library;
    static FT_FaceRec_* s_face;
    static bool s_libraryinitialised;
};

} // namespace plenko
