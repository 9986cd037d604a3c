/*
 * Turns one glyph's 8-bit coverage into RGBA texels of a single colour and gives them a GL
 * texture, either room in a shared atlas page or a name of its own. Both constructors only fill
 * memory; uploadTexture then sets the texture name and corner coordinates that drawing reads. The
 * texels outlive deleteTexture, so an image whose texture is gone can still be the source of a
 * recoloured one.
 */
#include "plenko/node/internal/glyphimage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

#include "plenko/render/internal/atlas.h"
#include "plenko/render/internal/atlaspage.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

namespace {

// Texel row 0 is the glyph's bottom row, so t = 0 is the bottom:
//   (0,1) 3 ---- 2 (1,1)
//         |      |
//   (0,0) 0 ---- 1 (1,0)
constexpr float kOwnCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

} // namespace

GlyphImage::GlyphImage(const GlyphKey& key, const unsigned char* grey, int columns, int rows, int pitch,
                       const Color3B& color)
    : key(key), width(0), height(0), textureID(0), coords{}, pageX(0), pageY(0), uses(0), cached(false)
{
    // Zeroing both sides together makes the allocation empty and skips the loops, so a null grey
    // is never read.
    if (columns < 0 || rows < 0 || (columns > 0 && rows > 0 && !grey))
        columns = rows = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * 4;
    data.reset(new unsigned char[rowBytes * static_cast<std::size_t>(rows)]);
    const std::ptrdiff_t stride = pitch < 0 ? -static_cast<std::ptrdiff_t>(pitch) : pitch;
    for (int i = 0; i < rows; ++i) {
        // Source row i counts from the glyph's top; with a negative pitch
        // the memory holds the bottom row first.
        const int stored = pitch < 0 ? rows - 1 - i : i;
        // With 3 rows and a pitch of -4, the top row (i = 0) is stored row 2, read from byte 8;
        // with a pitch of 4 it is read from byte 0. Either way it lands in target row 2, the last.
        const unsigned char* source = grey + stored * stride;
        unsigned char* target = data.get() + static_cast<std::size_t>(rows - 1 - i) * rowBytes;
        for (int j = 0; j < columns; ++j) {
            target[j * 4 + 0] = color.r;
            target[j * 4 + 1] = color.g;
            target[j * 4 + 2] = color.b;
            target[j * 4 + 3] = source[j];
        }
    }
    width = columns;
    height = rows;
}

GlyphImage::GlyphImage(const GlyphKey& key, const GlyphImage& coverage, const Color3B& color)
    : key(key), metrics(coverage.metrics), width(coverage.width), height(coverage.height), textureID(0), coords{},
      pageX(0), pageY(0), uses(0), cached(false)
{
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    data.reset(new unsigned char[texels * 4]);
    for (std::size_t k = 0; k < texels; ++k) {
        data[k * 4 + 0] = color.r;
        data[k * 4 + 1] = color.g;
        data[k * 4 + 2] = color.b;
        // Only alpha differs between texels, so it is all that is taken from the source.
        data[k * 4 + 3] = coverage.data[k * 4 + 3];
    }
}

GlyphImage::~GlyphImage()
{
    deleteTexture();
}

void GlyphImage::uploadTexture(Atlas* pages)
{
    AtlasPlace place = pages ? pages->place(width, height) : AtlasPlace();
    if (place.page) {
        place.page->upload(place.x, place.y, width, height, GL_RGBA, 4, data.get());
        const float side = static_cast<float>(place.page->getSide());
        // A glyph 10 texels wide at x = 20 in a page of side 512 spans s from 20/512 to 30/512.
        const float s[2] = {place.x / side, (place.x + width) / side};
        const float t[2] = {place.y / side, (place.y + height) / side};
        for (int k = 0; k < 4; ++k) {
            // Each 0 or 1 in kOwnCoords picks the near or far edge, which keeps the corner order
            // the same in a page.
            coords[2 * k] = s[kOwnCoords[2 * k] == 0.0f ? 0 : 1];
            coords[2 * k + 1] = t[kOwnCoords[2 * k + 1] == 0.0f ? 0 : 1];
        }
        textureID = place.page->getTextureID();
        // Moved only after the last use of place.page; holding it also tells deleteTexture which
        // way to free.
        page = std::move(place.page);
        pageX = place.x;
        pageY = place.y;
        return;
    }
    std::copy(kOwnCoords, kOwnCoords + 8, coords);
    GLuint name = 0;
    glGenTextures(1, &name);
    textureID = name;
    glBindTexture(GL_TEXTURE_2D, textureID);
    // Glyphs keep the exact filter at their rims: against a transparent
    // border (pictures use a transparent ring instead, for speed).
    setTextureSampling(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.get());
    TextureMemory::uploaded(textureID, width, height);
}

void GlyphImage::deleteTexture()
{
    // A page's texture name is shared with other glyphs, so only the room is given back, never the
    // name deleted from here.
    if (page) {
        // The last glyph of a page takes the page with it: nothing to clear.
        if (page.use_count() > 1)
            page->release(pageX, pageY, width, height);
        page.reset();
    } else {
        deleteTextureName(textureID);
    }
    // GlyphCache::releaseAll may run this before the destructor does; the zero keeps the second
    // call from using a stale name.
    textureID = 0;
}

} // namespace plenko
