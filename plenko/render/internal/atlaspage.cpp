#include "plenko/render/internal/atlaspage.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

namespace {

int s_livePages = 0;

} // namespace

AtlasPage::AtlasPage(int pageSide, bool transparentEdge) : textureId(0), side(pageSide), room(pageSide, kGutter)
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
    setTextureSampling(transparentEdge);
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
    return room.reserve(width, height, x, y);
}

void AtlasPage::release(int x, int y, int width, int height)
{
    // The gutters of whatever goes here later are these texels.
    if (textureId != 0) {
        Renderer::flushCurrent();
        const std::vector<unsigned char> transparent(std::size_t(width) * std::size_t(height) * 4, 0);
        upload(x, y, width, height, GL_RGBA, 4, transparent.data());
    }
    room.release(x, y, width, height);
}

void AtlasPage::upload(int x, int y, int width, int height, unsigned int format, int alignment,
                       const unsigned char* pixels)
{
    // The binding changes under the batcher's feet. Quads waiting on this
    // page may keep waiting: they never sample the room being filled.
    Renderer::closeCurrentState();
    glBindTexture(GL_TEXTURE_2D, textureId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

int AtlasPage::liveCount()
{
    return s_livePages;
}

} // namespace plenko
