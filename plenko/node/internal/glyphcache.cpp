#include "plenko/node/internal/glyphcache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <functional>
#include <unordered_map>

#include "plenko/node/internal/glyphimage.h"
#include "plenko/render/internal/atlas.h"

namespace plenko {

namespace {

struct KeyHash {
    std::size_t operator()(const GlyphKey& key) const
    {
        std::size_t hash = std::hash<const void*>()(key.face);
        hash = hash * 31 + static_cast<std::size_t>(key.size);
        hash = hash * 31 + key.charCode;
        return hash * 31 + key.rgb;
    }
};

using Images = std::unordered_map<GlyphKey, GlyphImage*, KeyHash>;

// Never destroyed: glyph objects of labels a game never released may give
// their images back during exit.
Images& images()
{
    static Images* cached = new Images;
    return *cached;
}

// The slot's bitmap as an image. Anything but 8-bit grey (a font's embedded
// 1-, 2- or 4-bit bitmaps) is converted first, so the copy always walks
// whole bytes within the bitmap's own rows.
GlyphImage* imageOfSlot(FT_Library library, const FT_Bitmap& bitmap, const GlyphKey& key, const Color3B& color)
{
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        return new GlyphImage(key, bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                              bitmap.pitch, color);
    GlyphImage* image = nullptr;
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(library, &bitmap, &grey, 1) == 0 && grey.num_grays > 1) {
        // Converted levels run from 0 to num_grays - 1; coverage wants 0-255.
        const unsigned int top = grey.num_grays - 1;
        const size_t bytes =
            static_cast<size_t>(grey.rows) * static_cast<size_t>(grey.pitch < 0 ? -grey.pitch : grey.pitch);
        for (size_t k = 0; k < bytes; ++k)
            grey.buffer[k] = static_cast<unsigned char>(grey.buffer[k] * 255u / top);
        image = new GlyphImage(key, grey.buffer, static_cast<int>(grey.width), static_cast<int>(grey.rows), grey.pitch,
                               color);
    } else {
        image = new GlyphImage(key, nullptr, 0, 0, 0, color);
    }
    FT_Bitmap_Done(library, &grey);
    return image;
}

GlyphImage* rendered(FT_Library library, FT_Face face, const GlyphKey& key, const Color3B& color, GlyphMetrics& metrics)
{
    // The face is shared by every size: each render sets its own first.
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(key.size), static_cast<FT_UInt>(key.size));
    const FT_UInt index = FT_Get_Char_Index(face, key.charCode);
    const bool loaded = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0;
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    // A failed load leaves the slot of some earlier glyph: its picture is
    // drawn as before, but it must not move a typeset pen (measuring gives
    // such a glyph no advance either).
    if (loaded) {
        metrics.left = face->glyph->bitmap_left;
        metrics.top = face->glyph->bitmap_top;
        metrics.advance = static_cast<long>(face->glyph->advance.x);
    }
    return imageOfSlot(library, face->glyph->bitmap, key, color);
}

// The pages every glyph image shares; a page goes with its last glyph.
struct GlyphPages {
    static constexpr int kSide = 512;
    // Sampled as glyphs of their own are (GlyphImage::uploadTexture).
    Atlas atlas{kSide, false};
    bool enabled = true;
};

GlyphPages& glyphPages()
{
    static auto* made = new GlyphPages;
    return *made;
}

} // namespace

GlyphImage* GlyphCache::keep(GlyphImage* image)
{
    image->cached = true;
    image->uses = 1;
    images().emplace(image->key, image);
    image->uploadTexture(glyphPages().enabled ? &glyphPages().atlas : nullptr);
    return image;
}

void GlyphCache::setPagesEnabled(bool enabled)
{
    glyphPages().enabled = enabled;
}

bool GlyphCache::arePagesEnabled()
{
    return glyphPages().enabled;
}

int GlyphCache::getPageCount()
{
    return glyphPages().atlas.pageCount();
}

GlyphImage* GlyphCache::acquire(FT_LibraryRec_* library, FT_FaceRec_* face, int size, unsigned short charCode,
                                const Color3B& color)
{
    const GlyphKey key{face, size, charCode, packRgb(color)};
    auto found = images().find(key);
    if (found != images().end()) {
        ++found->second->uses;
        return found->second;
    }
    GlyphMetrics metrics;
    GlyphImage* image = rendered(library, face, key, color, metrics);
    image->metrics = metrics;
    return keep(image);
}

GlyphImage* GlyphCache::acquireRecoloured(const GlyphImage* image, const Color3B& color)
{
    GlyphKey key = image->key;
    key.rgb = packRgb(color);
    auto found = images().find(key);
    if (found != images().end()) {
        ++found->second->uses;
        return found->second;
    }
    return keep(new GlyphImage(key, *image, color));
}

void GlyphCache::release(GlyphImage* image)
{
    if (--image->uses > 0)
        return;
    if (image->cached)
        images().erase(image->key);
    delete image;
}

void GlyphCache::releaseAll()
{
    for (auto& entry : images()) {
        GlyphImage* image = entry.second;
        image->deleteTexture();
        image->cached = false;
    }
    images().clear();
}

std::size_t GlyphCache::getImageCount()
{
    return images().size();
}

} // namespace plenko
