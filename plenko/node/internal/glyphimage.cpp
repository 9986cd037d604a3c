/*
 * Builds the RGBA texels of one glyph in memory and makes a GL texture from them. Both
 * constructors fill only the memory copy and make no GL calls; uploadTexture() reads that copy
 * later and leaves it in place, so a recoloured image can still take its coverage from it. The
 * destructor deletes the texture itself, so it belongs where the GL context is current.
 */
#include "plenko/node/internal/glyphimage.h"

#include <GL/gl.h>

#include <cstddef>

#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

GlyphImage::GlyphImage(const GlyphKey& key, const unsigned char* grey, int columns, int rows, int pitch,
                       const Color3B& color)
    : key(key), width(0), height(0), textureID(0), uses(0), cached(false)
{
    // Both sides drop to 0 together, so the buffer, the loops and the stored size agree: columns
    // -1 with rows 3 becomes 0 x 0.
    if (columns < 0 || rows < 0 || (columns > 0 && rows > 0 && !grey))
        columns = rows = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(columns) * 4;
    data.reset(new unsigned char[rowBytes * static_cast<std::size_t>(rows)]);
    // Only the magnitude, because the row index below already handles the direction. With rows 3
    // and pitch -8, i = 0 reads stored row 2 at byte 16 and fills target row 2.
    const std::ptrdiff_t stride = pitch < 0 ? -static_cast<std::ptrdiff_t>(pitch) : pitch;
    for (int i = 0; i < rows; ++i) {
        // Source row i counts from the glyph's top; with a negative pitch
        // the memory holds the bottom row first.
        const int stored = pitch < 0 ? rows - 1 - i : i;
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
    : key(key), metrics(coverage.metrics), width(coverage.width), height(coverage.height), textureID(0), uses(0),
      cached(false)
{
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    data.reset(new unsigned char[texels * 4]);
    for (std::size_t k = 0; k < texels; ++k) {
        data[k * 4 + 0] = color.r;
        data[k * 4 + 1] = color.g;
        data[k * 4 + 2] = color.b;
        data[k * 4 + 3] = coverage.data[k * 4 + 3];
    }
}

GlyphImage::~GlyphImage()
{
    deleteTexture();
}

void GlyphImage::uploadTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    textureID = name;
    glBindTexture(GL_TEXTURE_2D, textureID);
    // Texture parameters go to the bound texture, so the bind comes first.
    setTextureSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.get());
    TextureMemory::uploaded(textureID, width, height);
}

void GlyphImage::deleteTexture()
{
    deleteTextureName(textureID);
    // Cleared so that a second call, such as the destructor's, cannot pass on a name GL has since
    // reused.
    textureID = 0;
}

} // namespace plenko
