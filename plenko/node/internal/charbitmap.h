#pragma once

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

class GlyphImage;

/// One character of a text label: where it goes in the line (its layout
/// width and height) and the shared image that shows it. A label holds one
/// per character (one reference each), even where characters repeat; the
/// texels and the texture belong to the image, which GlyphCache shares
/// between every glyph of the same face, size, character and colour.
/// Main thread only. Internal to the labels; exported because the label
/// tests inspect glyphs.
class PLENKO_API CharBitMap : public Ref {
public:
    /// An empty glyph: no image, width and height 0.
    CharBitMap();
    /// Gives the image's use back to the cache.
    ~CharBitMap() override;

    /// Takes over one use of image (from GlyphCache::acquire...) and gives
    /// back the one held before. Width and height are left as they are.
    void setImage(GlyphImage* image);
    /// The image shown; null before setImage.
    const GlyphImage* getImage() const { return image; }
    /// The image's texels (row 0 is the glyph's bottom row); null without
    /// an image.
    const unsigned char* getData() const;
    /// Bytes of the image's texels.
    int getDataSize() const;
    /// Texels per row of the image. Equals `width` except for a space,
    /// whose `width` is the layout width.
    int getTexelWidth() const;
    /// The image's GL texture name; 0 without one (nothing to draw).
    unsigned int getTextureID() const;
    /// False for an image of no texels (a space), which draws nothing.
    bool hasTexels() const;
    /// The image's texture coordinates (GlyphImage::getCoords); only with
    /// a texture.
    const float* getCoords() const;

    /// Layout width in pixels: texels per row, or for the space half the
    /// font size.
    int width;
    /// Rows of texels.
    int height;
    /// The UTF-16 code unit rendered.
    unsigned short charCode;

private:
    GlyphImage* image;
};

} // namespace plenko
