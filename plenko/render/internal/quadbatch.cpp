#include "plenko/render/internal/quadbatch.h"

#include <GL/gl.h>

namespace plenko {

QuadBatch& QuadBatch::shared()
{
    static QuadBatch batch;
    return batch;
}

QuadBatch::QuadBatch()
    : corners(new QuadCorner[kCapacity * 4]), colours(new QuadColour[kCapacity]),
      cornerColours(new QuadColour[kCapacity * 4]), count(0), batchTexture(0), batchCrossing(false),
      mixedColours(false), batching(true), stateOpen(false), boundTexture(0),
      colourArrayOn(false), lastColour{1.0f, 1.0f, 1.0f, 1.0f}, lastS(0.0f), lastT(0.0f)
{
}

void QuadBatch::setBatching(bool on)
{
    flush();
    batching = on;
}

void QuadBatch::flush()
{
    if (count != 0)
        drawBatch();
    closeState();
}

void QuadBatch::leaveColour(const QuadColour& colour)
{
    flush();
    glColor4f(colour.r, colour.g, colour.b, colour.a);
}

void QuadBatch::startBatch(unsigned int texture, bool crossing)
{
    if (count != 0)
        drawBatch();
    batchTexture = texture;
    batchCrossing = crossing;
}

// The sequence every sprite and glyph used before quads were batched, kept
// as the reference the batches are compared with.
void QuadBatch::drawOne(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords)
{
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Fully transparent texels are dropped, not blended.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(coords[2 * k], coords[2 * k + 1]);
        glVertex2f(positions[2 * k], positions[2 * k + 1]);
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

void QuadBatch::openState()
{
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // No alpha test: blending weighs a texel of alpha 0 by 0, which leaves
    // the pixel as the test's discard would, and the test costs a good part
    // of a frame on a software renderer. The function is set all the same,
    // so the state left behind is a lone quad's.
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A game's own arrays, enabled or not, are as it left them afterwards.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].s);
    stateOpen = true;
    boundTexture = 0;
    colourArrayOn = false;
}

void QuadBatch::closeState()
{
    if (!stateOpen)
        return;
    glPopClientAttrib();
    glDisable(GL_BLEND);
    // Drawing from arrays leaves the current colour and texture coordinates
    // undefined; a lone quad leaves its last corner's.
    glColor4f(lastColour.r, lastColour.g, lastColour.b, lastColour.a);
    glTexCoord2f(lastS, lastT);
    stateOpen = false;
}

void QuadBatch::drawBatch()
{
    if (!stateOpen)
        openState();
    if (boundTexture != batchTexture) {
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        boundTexture = batchTexture;
    }
    lastColour = colours[count - 1];
    if (mixedColours) {
        for (std::size_t quad = 0; quad < count; ++quad) {
            for (int k = 0; k < 4; ++k)
                cornerColours[quad * 4 + k] = colours[quad];
        }
        if (!colourArrayOn) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, &cornerColours[0].r);
            colourArrayOn = true;
        }
    } else {
        if (colourArrayOn) {
            glDisableClientState(GL_COLOR_ARRAY);
            colourArrayOn = false;
        }
        glColor4f(lastColour.r, lastColour.g, lastColour.b, lastColour.a);
    }
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count * 4));
    const QuadCorner& lastCorner = corners[count * 4 - 1];
    lastS = lastCorner.s;
    lastT = lastCorner.t;
    count = 0;
    mixedColours = false;
}

} // namespace plenko
