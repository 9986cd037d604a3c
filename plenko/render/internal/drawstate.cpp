/*
 * Brackets flat shape drawing: beginFlatDraw sets matrices and blending without textures,
 * endFlatDraw turns texturing back on.
 */
#include "plenko/render/internal/drawstate.h"

#include <GL/gl.h>

namespace plenko {

void loadIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Model-view comes last so that it stays the current matrix.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void beginFlatDraw()
{
    loadIdentityMatrices();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void endFlatDraw()
{
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

} // namespace plenko
