#pragma once

#include <string>
#include <vector>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plenko {

class CharBitMap;

/// A one-line text label in the font "3.ttf" of the working directory, drawn
/// as one textured quad per UTF-16 code unit of its UTF-8 string. Glyphs are
/// rebuilt lazily in draw() after the string or font size changed, and
/// recoloured in place after the colour changed. The label's string length
/// in bytes is counted in Ref::s_objectcount while it lives.
/// Main thread only; needs the GL context (Director::init).
class PLENKO_API Text : public Node {
public:
    /// Font size 30, white, empty string. Opens the font the first time a
    /// label is made in the process; if "3.ttf" cannot be opened, logs
    /// "open ttf file error" and ends the process with exit status 1.
    Text();
    /// Deletes the glyphs and their textures.
    ~Text() override;

    /// new Text, autoreleased, with the given string (UTF-8 bytes).
    static Text* create(const std::string& text);

    /// Replaces the string (UTF-8 bytes); glyphs are rebuilt at the next draw.
    void setString(const std::string& text);
    const std::string& getString() const;
    /// Pixel size of the font; also scales spacing and placement. Glyphs are
    /// rebuilt at the next draw.
    void setFontSize(int size);
    int getFontSize() const;
    /// Text colour; glyphs are recoloured at the next draw.
    void setColor(Color3B color);
    const Color3B& getColor() const;

    /// Brings the glyphs up to date, draws them centred on the position by
    /// the anchor point (bottoms of characters up to U+00FF on one line),
    /// then steps the actions and draws the children. A hidden label draws
    /// nothing and keeps its pending changes for later.
    void draw() override;

protected:
    /// Deletes every glyph's texture and drops the glyphs.
    void clear();
    /// Renders one glyph per UTF-16 code unit of the string and measures the
    /// line into `size`.
    void updateString();
    /// Recolours every glyph and uploads it again.
    void updateColor();
    /// Renders, logs and uploads one glyph in the current size and colour.
    /// The caller owns the returned reference. A code the font lacks gives
    /// the font's fallback glyph.
    CharBitMap* getCharBitMapData(unsigned short charCode);

    std::string text;
    int fontSize;
    bool stringDirty;
    bool colorDirty;
    Color3B color;
    std::vector<CharBitMap*> charBitMaps;
    /// After a rebuild: x = the line's width in pixels, y = the font size.
    Vec2 size;

private:
    PLENKO_TEST_ACCESS

    void drawGlyphs();

    // One FreeType library and face serve every label: each glyph request
    // sets its own pixel size first, so sharing the face is safe.
    static FT_LibraryRec_* s_library;
    static FT_FaceRec_* s_face;
    static bool s_libraryinitialised;
};

} // namespace plenko
