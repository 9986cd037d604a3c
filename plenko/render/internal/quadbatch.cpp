#include "plenko/render/internal/quadbatch.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/logat.h"

#include "plenko/render/internal/drawstate.h"
#include "plenko/render/internal/texturedquad.h"

namespace plenko {

namespace {

// PLENKO_FILL_SAVING turns fill saving off or on for the process: a way to
// compare frames, or their cost, without rebuilding.
bool fillSavingByDefault()
{
    return EngineOptions::current().fillSaving;
}

} // namespace

QuadBatch::QuadBatch()
    : corners(new QuadCorner[kCapacity]), quadColours(new QuadColour[kCapacity / 4]),
      cornerColours(new QuadColour[kCapacity]), count(0), batchTexture(0), batchCrossing(false), batchUnblended(false),
      batchNearest(false), batchSplit(false), splitInterior(), splitCovered(), mixedColours(false), batching(true),
      savingFill(fillSavingByDefault()), oneToOne(false), open(Kind::None), boundTexture(0), colourArrayOn(false),
      blendOn(false), texelsReplaced(false), batchBlend(), appliedBlend(),
      stageTexture(0), lastColour{1.0f, 1.0f, 1.0f, 1.0f}, lastS(0.0f), lastT(0.0f), drewQuads(false)
{
}

QuadBatch::~QuadBatch()
{
    if (stageTexture != 0)
        glDeleteTextures(1, &stageTexture);
}

void QuadBatch::setBatching(bool on)
{
    flush();
    batching = on;
}

void QuadBatch::setFillSaving(bool on)
{
    flush();
    savingFill = on;
}

void QuadBatch::setViewportOneToOne(bool exact)
{
    if (exact == oneToOne)
        return;
    flush();
    oneToOne = exact;
}

void QuadBatch::addWithOpaqueInterior(unsigned int texture, const QuadColour& colour, const float* positions,
                                      const float* coords, const PixelBox& interior, const PixelBox& covered)
{
    if (!isSavingFill() || colour.a != 1.0f) {
        add(texture, colour, positions, coords);
        return;
    }
    if (count != 0)
        drawBatch();
    add(texture, colour, positions, coords);
    batchSplit = true;
    splitInterior = interior;
    splitCovered = covered;
    drawBatch();
    batchSplit = false;
}

void QuadBatch::addTriangles(const float* positions, const QuadColour* colours, std::size_t vertexCount)
{
    if (vertexCount == 0)
        return;
    // A node's triangles go to GL in one call either way, or the clipping
    // of one part would move the others (see the class comment).
    if (!batching || vertexCount > kCapacity) {
        flush();
        drawTrianglesAlone(positions, colours, vertexCount);
        return;
    }
    const bool crossing = reachesPastWindow(positions, 2 * vertexCount);
    if (batchTexture != kFlat || crossing != batchCrossing || count + vertexCount > kCapacity)
        startBatch(kFlat, crossing, false, false);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        corners[count + v] = QuadCorner{positions[2 * v], positions[2 * v + 1], 0.0f, 0.0f};
        cornerColours[count + v] = colours[v];
    }
    count += vertexCount;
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

void QuadBatch::startBatch(unsigned int texture, bool crossing, bool unblended, bool nearest)
{
    if (count != 0)
        drawBatch();
    batchTexture = texture;
    batchCrossing = crossing;
    batchUnblended = unblended;
    batchNearest = nearest;
}

// The one-at-a-time sequences, kept as the reference the batches are
// compared with.
void QuadBatch::drawOne(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords)
{
    ++counts.drawCalls;
    ++counts.quads;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    if (batchBlend.isEntry()) {
        beginTexturedQuad(texture);
    } else {
        setTexturedQuadState(texture);
        enterBlend();
        // An opaque quad writes every texel, as its batch does.
        if (batchBlend.blending)
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_BLEND);
        glAlphaFunc(GL_GREATER, 0.0f);
        glBegin(GL_QUADS);
    }
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(coords[2 * k], coords[2 * k + 1]);
        glVertex2f(positions[2 * k], positions[2 * k + 1]);
    }
    endTexturedQuad();
    if (!batchBlend.isEntry())
        leaveBlend();
}

void QuadBatch::drawTrianglesAlone(const float* positions, const QuadColour* colours, std::size_t vertexCount)
{
    ++counts.drawCalls;
    beginFlatDraw();
    const bool blended = !batchBlend.isEntry();
    if (blended) {
        enterBlend();
        if (!batchBlend.blending)
            glDisable(GL_BLEND);
    }
    glBegin(GL_TRIANGLES);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        glColor4f(colours[v].r, colours[v].g, colours[v].b, colours[v].a);
        glVertex2f(positions[2 * v], positions[2 * v + 1]);
    }
    glEnd();
    if (blended)
        leaveBlend();
    endFlatDraw();
}

void QuadBatch::setUp(Kind kind)
{
    setTexelsReplaced(false);
    if (open == Kind::None) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].x);
        // Off until a batch of several colours needs it, whatever a game's
        // draw() left.
        glDisableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, &cornerColours[0].r);
        colourArrayOn = false;
    }
    if (kind == Kind::Textured) {
        setTexturedQuadState(batchTexture);
        boundTexture = batchTexture;
        // No alpha test: blending weighs a texel of alpha 0 by 0, which
        // leaves the pixel as the test's discard would, and the test costs a
        // good part of a frame on a software renderer. The function is set
        // all the same, so the state left behind is a lone quad's.
        glDisable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(QuadCorner), &corners[0].s);
    } else {
        beginFlatDraw();
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    blendOn = true;
    // Both entries set the source-over function; the stage is left as it was.
    const bool staged = appliedBlend.premultiply;
    appliedBlend = BlendState();
    appliedBlend.premultiply = staged;
    open = kind;
}

void QuadBatch::setTexelsReplaced(bool replaced)
{
    if (replaced == texelsReplaced)
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replaced ? GL_REPLACE : GL_MODULATE);
    texelsReplaced = replaced;
}

void QuadBatch::enterBlend()
{
    if (!batchBlend.sameFactors(appliedBlend))
        setBlendFactors(batchBlend);
    if (batchBlend.premultiply != appliedBlend.premultiply)
        setPremultiplyStage(batchBlend.premultiply, stageTexture);
    appliedBlend = batchBlend;
}

void QuadBatch::leaveBlend()
{
    const BlendState entry;
    if (!appliedBlend.sameFactors(entry))
        setBlendFactors(entry);
    if (appliedBlend.premultiply)
        setPremultiplyStage(false, stageTexture);
    appliedBlend = entry;
}

void QuadBatch::closeState()
{
    if (open == Kind::None)
        return;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    useNearestSampler(false);
    setTexelsReplaced(false);
    leaveBlend();
    endFlatDraw();
    // Drawing from arrays leaves the current colour and texture coordinates
    // undefined; one at a time leaves the last corner's.
    glColor4f(lastColour.r, lastColour.g, lastColour.b, lastColour.a);
    if (drewQuads)
        glTexCoord2f(lastS, lastT);
    drewQuads = false;
    open = Kind::None;
}

void QuadBatch::drawBatch()
{
    const bool flat = batchTexture == kFlat;
    const Kind kind = flat ? Kind::Flat : Kind::Textured;
    if (open != kind)
        setUp(kind);
    else if (!flat && boundTexture != batchTexture) {
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        boundTexture = batchTexture;
    }
    const bool unblended = batchUnblended || !batchBlend.blending;
    if (unblended == blendOn) {
        if (unblended)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        blendOn = !unblended;
    }
    if (batchBlend != appliedBlend)
        enterBlend();

    if (!flat && mixedColours) {
        for (std::size_t corner = 0; corner < count; ++corner)
            cornerColours[corner] = quadColours[corner / 4];
    }
    const bool colourArray = flat || mixedColours;
    if (colourArray != colourArrayOn) {
        if (colourArray)
            glEnableClientState(GL_COLOR_ARRAY);
        else
            glDisableClientState(GL_COLOR_ARRAY);
        colourArrayOn = colourArray;
    }
    lastColour = flat ? cornerColours[count - 1] : quadColours[count / 4 - 1];
    if (!colourArray)
        glColor4f(lastColour.r, lastColour.g, lastColour.b, lastColour.a);
    // Multiplying by white gives the texels unchanged: a white batch takes
    // them as they are, which a software renderer fills faster.
    if (!flat)
        setTexelsReplaced(!colourArray && isWhite(lastColour));

    if (batchSplit) {
        useNearestSampler(false);
        drawSplit();
    } else if (flat) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        ++counts.drawCalls;
    } else {
        drawQuads();
    }
    if (!flat) {
        counts.quads += static_cast<int>(count / 4);
        if (batchUnblended || batchSplit)
            counts.unblendedQuads += static_cast<int>(count / 4);
        lastS = corners[count - 1].s;
        lastT = corners[count - 1].t;
        drewQuads = true;
    }
    count = 0;
    mixedColours = false;
}

void QuadBatch::drawQuads()
{
    useNearestSampler(batchNearest && !picturesSampledNearest());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count));
    ++counts.drawCalls;
}

void QuadBatch::useNearestSampler(bool nearest)
{
    // A sampler object overrides the bound texture's own filter without
    // changing it (a change of a texture's state makes a software renderer
    // draw what it holds first). Without sampler objects the texture's own
    // filter, linear, stays: the same pixels, at the usual cost.
    if (nearest == nearestBound)
        return;
    if (nearest && nearestSampler == 0) {
        if (!samplersAvailable())
            return;
        glGenSamplers(1, &nearestSampler);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(0, nearest ? nearestSampler : 0);
    nearestBound = nearest;
}

bool QuadBatch::samplersAvailable()
{
    static const bool available = [] {
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        GLint minor = 0;
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        return major > 3 || (major == 3 && minor >= 3);
    }();
    return available;
}

void QuadBatch::drawSplit()
{
    // The scissor box is in the frame's pixels: the viewport (one design
    // pixel to one frame pixel here) may sit off the frame's corner.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto scissorTo = [&viewport](int left, int bottom, int right, int top) {
        if (right <= left || top <= bottom)
            return false;
        glScissor(viewport[0] + left, viewport[1] + bottom, right - left, top - bottom);
        return true;
    };
    const PixelBox& in = splitInterior;
    const PixelBox& all = splitCovered;
    glEnable(GL_SCISSOR_TEST);
    if (scissorTo(in.left, in.bottom, in.right, in.top)) {
        glDisable(GL_BLEND);
        glDrawArrays(GL_QUADS, 0, 4);
        ++counts.drawCalls;
        glEnable(GL_BLEND);
    }
    const PixelBox strips[4] = {
        {all.left, all.bottom, in.left, all.top},
        {in.right, all.bottom, all.right, all.top},
        {in.left, all.bottom, in.right, in.bottom},
        {in.left, in.top, in.right, all.top},
    };
    for (const PixelBox& strip : strips) {
        if (scissorTo(strip.left, strip.bottom, strip.right, strip.top)) {
            glDrawArrays(GL_QUADS, 0, 4);
            ++counts.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace plenko
