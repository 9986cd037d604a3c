#include "plenko/render/internal/atlaspage.h"

#include <GL/gl.h>

#include <cstddef>

#include "plenko/render/internal/quadbatch.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

namespace {

int s_livePages = 0;

} // namespace

AtlasPage::AtlasPage(int pageSide) : textureId(0), side(pageSide), top(kGutter)
{
    ++s_livePages;
    GLuint name = 0;
    glGenTextures(1, &name);
    textureId = name;
    if (textureId == 0)
        return;
    // The zeroes are the gutters: nothing but pictures is ever written.
    const std::vector<unsigned char> transparent(std::size_t(side) * std::size_t(side) * 4, 0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    setTextureSampling();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    TextureMemory::uploaded(textureId, side, side);
}

AtlasPage::~AtlasPage()
{
    deleteTextureName(textureId);
    --s_livePages;
}

bool AtlasPage::reserve(int width, int height, int& x, int& y)
{
    const int needWidth = width + kGutter;
    // The first shelf tall enough with room left; shelves are filled left to
    // right and never shrink.
    for (Shelf& shelf : shelves) {
        if (height <= shelf.height && shelf.used + needWidth <= side) {
            x = shelf.used;
            y = shelf.y;
            shelf.used += needWidth;
            return true;
        }
    }
    if (kGutter + needWidth > side || top + height + kGutter > side)
        return false;
    shelves.push_back(Shelf{top, height, kGutter + needWidth});
    x = kGutter;
    y = top;
    top += height + kGutter;
    return true;
}

void AtlasPage::upload(int x, int y, int width, int height, unsigned int format, int alignment,
                       const unsigned char* pixels)
{
    // The binding changes under the batcher's feet. Quads waiting on this
    // page may keep waiting: they never sample the room being filled.
    QuadBatch::shared().closeState();
    glBindTexture(GL_TEXTURE_2D, textureId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

int AtlasPage::liveCount()
{
    return s_livePages;
}

} // namespace plenko
