/*
 * Holds one use of a shared GlyphImage, swapped by setImage and given back to GlyphCache by the
 * destructor. Without an image the getters answer null, 0 or false, except getCoords, which
 * requires one.
 */
#include "plenko/node/internal/charbitmap.h"

#include "plenko/node/internal/glyphcache.h"
#include "plenko/node/internal/glyphimage.h"

namespace plenko {

CharBitMap::CharBitMap() : width(0), height(0), charCode(0), image(nullptr)
{
}

CharBitMap::~CharBitMap()
{
    if (image)
        GlyphCache::release(image);
}

void CharBitMap::setImage(GlyphImage* taken)
{
    // Storing the new image before releasing the old means the member never points at a use
    // already given back.
    GlyphImage* old = image;
    image = taken;
    if (old)
        GlyphCache::release(old);
}

const unsigned char* CharBitMap::getData() const
{
    return image ? image->getData() : nullptr;
}

int CharBitMap::getDataSize() const
{
    return image ? image->getDataSize() : 0;
}

int CharBitMap::getTexelWidth() const
{
    return image ? image->getWidth() : 0;
}

unsigned int CharBitMap::getTextureID() const
{
    return image ? image->getTextureID() : 0;
}

bool CharBitMap::hasTexels() const
{
    return image && image->getWidth() > 0 && image->getHeight() > 0;
}

const float* CharBitMap::getCoords() const
{
    return image->getCoords();
}

} // namespace plenko
