#pragma once

struct FT_FaceRec_;

namespace plenko {

/// The bitmap widths FreeType would render characters at, remembered per
/// face, pixel size and character, so measuring a label costs a look-up per
/// character instead of a glyph load: a game measures a label to centre it
/// right after setString, before it is ever drawn. Faces are never closed
/// (a reloaded font gets a new face), so a face's widths never go stale.
/// Main thread only.
class GlyphWidths {
public:
    /// The width in pixels of charCode's bitmap in face at pixel size
    /// fontSize, as rendering would give it (errors ignored as there: a
    /// character the font lacks measures as its fallback glyph).
    static int bitmapWidth(FT_FaceRec_* face, int fontSize, unsigned short charCode);
};

} // namespace plenko
