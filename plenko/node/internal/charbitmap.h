#pragma once

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

/// One rendered character of a text label: an RGBA copy of the glyph's grey
/// coverage in the label's colour, and the GL texture made from it. A label
/// owns its glyphs (one reference each) and deletes their textures itself;
/// the destructor frees only the texels. Main thread only (GL calls).
/// Internal to the labels; exported because the label tests inspect and
/// build glyphs.
class PLENKO_API CharBitMap : public Ref {
public:
    /// An empty glyph: no texels, no texture.
    CharBitMap();
    /// Frees the texels; the texture, if any, must already be deleted.
    ~CharBitMap() override;

    /// Replaces the texels with a copy of a grey bitmap (`rows` rows of
    /// `columns` bytes, top row first, `pitch` bytes from one row's start to
    /// the next; negative when the rows are stored bottom first), turned so
    /// that buffer row 0 is the glyph's bottom row: R, G, B = colour and
    /// A = coverage. Sets `width`, `height`, `dataSize` and the texel width.
    void setGreyBitmap(const unsigned char* grey, int columns, int rows, int pitch, const Color3B& color);
    /// Sets R, G, B of every texel; coverage (A) is kept.
    void setTexelColor(const Color3B& color);
    /// Generates a new texture name into `textureID` and uploads the texels
    /// (linear filtering, clamped, replace mode). Leaves it bound.
    void uploadTexture();
    /// Deletes the texture named by `textureID` (0 is ignored by GL).
    void deleteTexture();
    /// Texels per row of `data`. Equals `width` except for a space, whose
    /// `width` is the layout width.
    int getTexelWidth() const;

    /// width x height texels of R, G, B, A; row 0 is the glyph's bottom row.
    unsigned char* data;
    /// Layout width in pixels: texels per row, or for the space half the
    /// font size.
    int width;
    /// Rows of texels.
    int height;
    /// Bytes in `data` (texel width x height x 4).
    int dataSize;
    /// The UTF-16 code unit rendered.
    unsigned short charCode;
    /// GL texture name; 0 before the first upload.
    unsigned int textureID;

private:
    // Kept apart from `width` so that buffer walks and uploads never follow
    // the space's layout width, which may exceed what the font drew.
    int texelWidth;
};

} // namespace plenko
