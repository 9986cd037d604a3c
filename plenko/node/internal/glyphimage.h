#pragma once

#include <cstdint>
#include <memory>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"

namespace plenko {

class Atlas;
class AtlasPage;

/// A colour as 0xRRGGBB.
inline std::uint32_t packRgb(const Color3B& color)
{
    return (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
}

/// What a glyph image shows: one character of one face at one pixel size,
/// in one colour. The face is only compared, never used through the key.
struct GlyphKey {
    const void* face;
    int size;
    unsigned short charCode;
    std::uint32_t rgb; // 0xRRGGBB

    bool operator==(const GlyphKey& other) const
    {
        return face == other.face && size == other.size && charCode == other.charCode && rgb == other.rgb;
    }
};

/// Where a rendered glyph sits against the pen, as FreeType's slot gave
/// it: typeset labels place glyphs by these; compact ones ignore them.
struct GlyphMetrics {
    /// Pixels from the pen to the bitmap's left column (bitmap_left).
    int left = 0;
    /// Pixels from the baseline up to the bitmap's top row (bitmap_top).
    int top = 0;
    /// The pen's advance in 26.6 pixels (hinted, as the default load gives).
    long advance = 0;
};

/// One rendered character shared by every glyph object of the same face,
/// size, character and colour: an RGBA copy of FreeType's grey coverage in
/// that colour, and the GL texture made from it.
///
/// The colour is baked into the texels, as each label's own glyphs had it:
/// the texels, the texture and so the pixels drawn are those of a glyph
/// made for one label alone. GlyphCache makes, counts and frees images;
/// glyph objects only read them. Main thread only (GL calls). Exported
/// because the label tests build images.
class PLENKO_API GlyphImage {
public:
    /// Texels from a grey bitmap: `rows` rows of `columns` bytes, top row
    /// first, `pitch` bytes from one row's start to the next (negative when
    /// the rows are stored bottom first), turned so that buffer row 0 is the
    /// glyph's bottom row, with R, G, B = color and A = coverage. A bitmap
    /// with a negative side, or no bytes for a non-empty one, gives an empty
    /// image. No texture yet.
    GlyphImage(const GlyphKey& key, const unsigned char* grey, int columns, int rows, int pitch, const Color3B& color);
    /// The coverage of `coverage` in another colour, under `key`. No texture yet.
    GlyphImage(const GlyphKey& key, const GlyphImage& coverage, const Color3B& color);
    /// Deletes the texture, if any, and frees the texels.
    ~GlyphImage();
    GlyphImage(const GlyphImage&) = delete;
    GlyphImage& operator=(const GlyphImage&) = delete;

    /// Uploads the texels into room in one of `pages` (shared by the glyphs
    /// of every label, so a label and its neighbours go to GL in one draw
    /// call), or, without pages or room there, into a texture of its own
    /// (linear filtering, clamped, replace mode; left bound). A page keeps
    /// a transparent gutter around each glyph, which the filter meets at
    /// its edge exactly as a texture of its own meets its transparent
    /// border: glyphs drawn one texel per pixel on whole pixels give the
    /// same pixels either way, others the same up to the rounding of their
    /// texture coordinates.
    void uploadTexture(Atlas* pages = nullptr);
    /// Deletes the texture or gives its room back to the page (drawing any
    /// quad waiting on it first); the texels stay.
    void deleteTexture();

    /// width x height texels of R, G, B, A; row 0 is the glyph's bottom row.
    const unsigned char* getData() const { return data.get(); }
    /// Texels per row: the bitmap's width.
    int getWidth() const { return width; }
    /// Rows of texels.
    int getHeight() const { return height; }
    /// Bytes of texels (width x height x 4).
    int getDataSize() const { return width * height * 4; }
    /// The GL texture name, a page's shared by its glyphs; 0 before the
    /// upload and after deleteTexture().
    unsigned int getTextureID() const { return textureID; }
    /// The texture coordinates (s, t) of the glyph's corners, bottom-left,
    /// bottom-right, top-right, top-left: 0 to 1 in a texture of its own,
    /// its room in a page.
    const float* getCoords() const { return coords; }
    /// True while the texels live in a shared page.
    bool isInPage() const { return static_cast<bool>(page); }
    /// Face, size, character and colour.
    const GlyphKey& getKey() const { return key; }
    /// Bearings and advance; all 0 for an image not rendered by GlyphCache.
    const GlyphMetrics& getMetrics() const { return metrics; }

private:
    friend class GlyphCache;

    GlyphKey key;
    GlyphMetrics metrics;
    std::unique_ptr<unsigned char[]> data;
    int width;
    int height;
    unsigned int textureID;
    float coords[8];
    // The page holding the texels and their room there; null for a texture
    // of its own.
    std::shared_ptr<AtlasPage> page;
    int pageX;
    int pageY;
    // Glyph objects holding the image; the cache frees it at 0.
    int uses;
    // False once the cache let go of it (GlyphCache::releaseAll) while
    // glyph objects still held it: the last of them frees it.
    bool cached;
};

} // namespace plenko
