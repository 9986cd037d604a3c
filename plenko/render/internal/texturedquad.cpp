#include "plenko/render/internal/texturedquad.h"

#include <GL/gl.h>

#include "plenko/render/internal/drawstate.h"

namespace plenko {

void setTextureSampling()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void beginTexturedQuad(unsigned int textureId)
{
    // Everything is set here, nothing trusted: a game's own draw() may have
    // left any of it otherwise (drawstate.h).
    loadIdentityMatrices();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Fully transparent texels are dropped, not blended: they never reach
    // the frame buffer.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // MODULATE keeps the texel colours and multiplies them by the current
    // colour, which carries the opacity in its alpha.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_QUADS);
}

void endTexturedQuad()
{
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

} // namespace plenko
