#pragma once

#include <string>
#include <vector>

#include "plenko/base/vec2.h"
#include "plenko/node/textalign.h"

struct FT_FaceRec_;

namespace plenko {

/// Where one UTF-16 code unit of a typeset string goes: its pen origin (the
/// point on the baseline its glyph's bearings are measured from), in whole
/// pixels from the box's bottom-left corner, y up. Line breaks and the
/// spaces a line was wrapped at are not shown.
struct TypesetPlace {
    int x = 0;
    int baseline = 0;
    bool shown = false;
};

/// A typeset string: the box around its lines and every unit's place.
struct TypesetBox {
    /// Width: the widest line's advance width. Height: the first line's
    /// ascender to the last line's descender, so ascender - descender for
    /// one line and one line height more for every further line. A string
    /// without a line break is one line, even an empty one.
    Vec2 size;
    /// One per code unit, in string order.
    std::vector<TypesetPlace> places;
};

/// Sets a string of UTF-16 code units in one face at one pixel size: the
/// pen runs along the baseline by each glyph's advance plus the pair's
/// kerning, "\n" starts a new line one line height lower, and lines wider
/// than a maximum wrap at spaces. Reads only the face's metrics, character
/// map and kerning (and, for advancesOf, loads glyphs without rendering):
/// it needs no GL context, so a label is measured and drawn by the same
/// arithmetic.
///
/// Advances and kerning stay in FreeType's 26.6 fixed point while a line is
/// summed; each pen origin and each line's width are rounded to whole
/// pixels (half up), so glyph bitmaps land on the pixel grid.
///
/// The face is shared by every size: each call sets the pixel size first.
/// Main thread only, as FreeType's face is.
class Typesetter {
public:
    /// For `face` (not owned; must outlive the typesetter) at `fontSize`
    /// pixels.
    Typesetter(FT_FaceRec_* face, int fontSize);

    /// Each unit's advance in 26.6 pixels as FreeType's default load gives
    /// it (hinted), without rendering; errors give 0.
    std::vector<long> advancesOf(const std::u16string& units) const;

    /// Lays the units out. `advances` holds one 26.6 advance per unit (a
    /// line break's is ignored). With maxLineWidth > 0 a line that would be
    /// wider breaks at the last space (U+0020) that keeps it within; the
    /// spaces at the break are dropped, and a word wider than the maximum
    /// stays whole on a line of its own. Spaces that start a paragraph or
    /// end one that did not wrap there are kept and count in the width.
    TypesetBox layout(const std::u16string& units, const std::vector<long>& advances, float maxLineWidth,
                      TextAlign align) const;

    /// The distance from one baseline to the next, in whole pixels.
    int lineHeight() const;
    /// The face's ascender above the baseline, in whole pixels.
    int ascender() const;
    /// The face's descender, in whole pixels (negative: below the baseline).
    int descender() const;

private:
    // A run of units [begin, end) that makes one line.
    struct Line {
        size_t begin;
        size_t end;
    };

    void setSize() const;
    // Kerning in 26.6 between each unit and the one before it; 0 for the
    // first unit of a paragraph.
    std::vector<long> kerningOf(const std::u16string& units) const;
    std::vector<Line> breakLines(const std::u16string& units, const std::vector<long>& advanceSums,
                                 const std::vector<long>& kerningSums, float maxLineWidth) const;

    FT_FaceRec_* face;
    int fontSize;
};

} // namespace plenko
