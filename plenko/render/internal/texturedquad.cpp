#include "plenko/render/internal/texturedquad.h"

#include <GL/gl.h>

#include <unordered_set>

#include "plenko/render/internal/drawstate.h"
#include "plenko/render/internal/pictureedge.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

namespace {

// The picture textures set up by setTextureSampling and not deleted since,
// and the filter they are sampled with now.
struct PictureTextures {
    std::unordered_set<unsigned int> names;
    GLint filter = GL_LINEAR;
};

PictureTextures& pictures()
{
    static auto* made = new PictureTextures;
    return *made;
}

} // namespace

void setTextureSampling(bool transparentEdge)
{
    // The binding and the environment change under the batcher's feet.
    Renderer::closeCurrentState();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (bound != 0)
        pictures().names.insert(static_cast<unsigned int>(bound));
    const GLint wrap = transparentEdge ? GL_CLAMP_TO_EDGE : kBorderWrap;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pictures().filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pictures().filter);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void deleteTextureName(unsigned int textureId)
{
    if (textureId == 0)
        return;
    Renderer::forgetTextureOfCurrent(textureId);
    TextureMemory::deleted(textureId);
    pictures().names.erase(textureId);
    GLuint name = textureId;
    glDeleteTextures(1, &name);
}

void setTexturedQuadState(unsigned int textureId)
{
    // Everything is set here, nothing trusted: a game's own draw() may have
    // left any of it otherwise (drawstate.h).
    loadIdentityMatrices();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // MODULATE keeps the texel colours and multiplies them by the current
    // colour, which carries the opacity in its alpha.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void beginTexturedQuad(unsigned int textureId)
{
    setTexturedQuadState(textureId);
    // Fully transparent texels are dropped, not blended: they never reach
    // the frame buffer.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBegin(GL_QUADS);
}

void endTexturedQuad()
{
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

bool picturesSampledNearest()
{
    return pictures().filter == GL_NEAREST;
}

void setPictureFiltering(bool nearest)
{
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    PictureTextures& made = pictures();
    if (filter == made.filter)
        return;
    // Quads waiting were meant to be sampled as they were described.
    Renderer::flushCurrent();
    Renderer::closeCurrentState();
    made.filter = filter;
    for (unsigned int name : made.names) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
}

} // namespace plenko
