#pragma once

#include <string>
#include <vector>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"
#include "plenko/node/textalign.h"
#include "plenko/node/textlayout.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plenko {

class CharBitMap;

/// A text label, drawn as one textured quad per UTF-16 code unit of its
/// UTF-8 string, in the font "3.ttf" (looked up as ResourcePath describes)
/// or in a font file of the label's own (setFontFile). Two layouts
/// (TextLayout): Compact, the default, sets one line by bitmap widths with
/// every bitmap's bottom on one line; Typeset sets the glyphs on the font's
/// baseline by their advances and kerning, breaks lines at "\\n", wraps at
/// spaces (setMaxLineWidth) and aligns the lines (setAlignment). Glyphs are
/// rebuilt lazily in draw() after the string or font size changed, and
/// recoloured after the colour changed. Each character has a glyph object
/// of its own, but the rendered pictures and their textures are shared by
/// every glyph of the same font, size, character and colour (GlyphCache),
/// and glyphs outside the window are not drawn: a long string costs what
/// its distinct characters and its visible part do. The label's string
/// length in bytes is counted in Ref::s_objectcount while it lives.
/// Main thread only; needs the GL context (Director::init) to be made and
/// drawn, but not to be measured (getContentSize). With live reload on
/// (Director::setWatchResources), a font file that changes is opened again
/// and the labels in it are laid out again in the new font when next drawn.
/// Font files are read whole into memory: one that is not a regular file (a
/// device, a FIFO, a directory: refused without being read or waited on) or
/// is over 64 MiB (counted on the bytes read) does not open.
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
    /// that cannot be opened logs one line naming the path and the reason
    /// (once per path) and the label draws nothing (its content size is 0 wide) until
    /// another font is chosen. An empty path goes back to the default
    /// "3.ttf" under the constructor's rule.
    void setFontFile(const std::string& path);
    /// The path given to setFontFile; empty for the default font.
    const std::string& getFontFile() const;
    /// The laid-out size in pixels; exactly the size the next draw lays the
    /// glyphs out with. Compact: x = the line's width, y = the font size.
    /// Typeset: the box around the lines, x = the widest line's advance
    /// width, y = the first line's ascender down to the last line's
    /// descender (ascender - descender for one line, one line height more
    /// for each further line; an empty string is one empty line). Up to
    /// date at once after any setter, before any draw. Needs no GL context
    /// and builds no glyphs: until the glyphs are rebuilt (at the next draw)
    /// it comes from the font's metrics, measured once per change.
    Vec2 getContentSize() const override;
    /// The content size placed by the anchor point, as a sprite's picture
    /// is: (-size * anchor, size) with getContentSize()'s size. For a
    /// typeset label the corner is rounded to a whole pixel (halves up), so
    /// its glyphs land on the pixel grid; this is the box they are drawn in.
    Rect getContentRect() const override;
    /// Text colour; glyphs are recoloured at the next draw.
    void setColor(const Color3B& color);
    /// The text colour; white by default.
    const Color3B& getColor() const;

    /// Chooses how the glyphs are placed; the label is laid out again at the
    /// next draw (its glyph pictures are kept). New labels take
    /// getDefaultLayout().
    void setLayout(TextLayout layout);
    /// The layout in use.
    TextLayout getLayout() const;
    /// The layout that labels made from now on take; Compact unless changed.
    /// Labels made before keep theirs. Process-wide, main thread only.
    static void setDefaultLayout(TextLayout layout);
    /// The layout new labels take.
    static TextLayout getDefaultLayout();
    /// Where each line sits within the box of a typeset label: Left by
    /// default. Compact labels ignore it.
    void setAlignment(TextAlign alignment);
    /// The lines' alignment.
    TextAlign getAlignment() const;
    /// Wraps a typeset label's lines at spaces so that none is wider than
    /// `width` pixels (before scale); a word wider than that stands alone on
    /// a line of its own, unbroken. 0 (the default) or less: no wrapping,
    /// lines break at "\\n" only. Compact labels ignore it.
    void setMaxLineWidth(float width);
    /// The wrapping width; 0 when lines are not wrapped.
    float getMaxLineWidth() const;

protected:
    /// Drops the glyphs; pictures no other label uses go with them.
    void clear();
    /// Makes one glyph per UTF-16 code unit of the string and lays them out
    /// into `size` (and each glyph's place).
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
    /// After a rebuild: the laid-out size (getContentSize()).
    Vec2 size;

private:
    /// Brings the glyphs up to date and draws them; the actions step and the
    /// children are drawn after. Compact: the line centred on the position by
    /// the anchor point (bottoms of characters up to U+00FF on one line),
    /// each glyph scaled about its own centre, rotation not applied.
    /// Typeset: the box placed by the anchor point and turned and scaled
    /// about it as a whole, as a sprite's picture is. A hidden label draws
    /// nothing and keeps its pending changes for later.
    bool drawContent(const GlobalTransform& global) override;

    PLENKO_TEST_ACCESS

    /// For create(text, fontFile): skips the default font.
    explicit Text(const std::string& fontFile);
    /// Rebuilds the glyphs if the string, size or font changed.
    void refreshGlyphs();
    /// Marks the glyphs and the measured size out of date.
    void invalidateLayout();
    /// Marks the glyphs' places and the measured size out of date; the
    /// glyphs themselves stay.
    void invalidatePlaces();
    /// Places the built glyphs in the current layout and sets `size`.
    void layOut();
    /// Compact: the line's widths and each glyph's centre.
    void layOutLine();
    /// Typeset: each glyph's quad in the box.
    void layOutBox();
    /// The size from the font's metrics alone (no render, no upload), as
    /// the next rebuild would lay it out.
    Vec2 measure() const;
    /// Compact's measure().
    Vec2 measureLine() const;
    /// Typeset's measure().
    Vec2 measureBox() const;
    /// The typeset box's bottom-left corner from the position, in pixels.
    Vec2 boxCorner(const Vec2& boxSize) const;
    void drawGlyphs(const GlobalTransform& global);
    void drawBox(const GlobalTransform& global);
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
    /// How the glyphs are placed.
    TextLayout layout;
    /// Where typeset lines sit in the box.
    TextAlign alignment;
    /// Typeset lines wrap at spaces beyond this width; 0: no wrapping.
    float maxLineWidth;
    /// True when the built glyphs must be placed again before the next draw.
    bool placesDirty;
    /// Typeset, after a rebuild: each glyph's quad in pixels from the box's
    /// bottom-left corner; empty for a glyph not drawn (a line break, a
    /// space a line wrapped at, a blank bitmap).
    std::vector<Rect> boxQuads;
    /// measureLine()'s result while the glyphs are out of date, kept until
    /// the string, font or size changes again.
    mutable Vec2 measuredSize;
    /// Whether measuredSize belongs to the current string, font and size.
    mutable bool measured;

    /// Listens to live reload's notices of this label's font, and of no
    /// other.
    void listenToFont();
    /// A notice's call: takes the face live reload put in place of the
    /// label's font, and lays the label out again in it.
    static void takeFontReload(void* label);
    // Live reload of fonts (base/internal/reloadfamilies.h).
    friend void listLoadedFonts(std::vector<std::string>& names);
    friend bool reloadFonts(const std::string& path);
    /// The font slot the label listens to (listenToFont).
    const void* listenedFont = nullptr;

    static FT_LibraryRec_* s_library;
    static FT_FaceRec_* s_face;
    static bool s_libraryinitialised;
    static TextLayout s_defaultlayout;
};

} // namespace plenko
