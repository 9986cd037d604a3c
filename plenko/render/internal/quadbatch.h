#pragma once

#include <cstddef>
#include <memory>

#include "plenko/base/framecounters.h"
#include "plenko/render/internal/blendstate.h"
#include "plenko/render/internal/pixelbox.h"

namespace plenko {

/// Red, green, blue and alpha in 0-1: a quad's texels are multiplied with it
/// (GL_MODULATE); a flat shape's corners have it.
struct QuadColour {
    float r;
    float g;
    float b;
    float a;
};

/// One corner of a waiting quad or triangle: device coordinates, then
/// texture coordinates, laid out as the client arrays read them.
struct QuadCorner {
    float x;
    float y;
    float s;
    float t;
};

/// The blended quads of sprites and labels and the flat triangles of shapes,
/// drawn in as few calls as the order on screen allows.
///
/// Consecutive quads on the same texture (or consecutive flat shapes) wait in
/// client-side vertex arrays and go to GL in one glDrawArrays when something
/// else has to be drawn: a quad on another texture, anything drawn outside
/// the batcher, the end of the frame. Callers see to the last two by calling
/// flush(); the batcher itself draws on a change of texture, when the arrays
/// are full, and before a texture it is waiting on is deleted
/// (forgetTexture).
///
/// Geometry that reaches past the edge of the window never shares a draw call
/// with geometry inside it. A renderer clips a whole draw call once any
/// corner in it lies outside, and on a software renderer the clipping path
/// places the corners of everything in that call a rounding away from where
/// the direct path puts them (one or two levels of colour at the rims of
/// pictures). The unit is what the one-at-a-time way draws in one call: a
/// quad, or one node's whole list of triangles.
///
/// A batch of quads that share one colour is drawn in that current colour;
/// a batch of several colours (sprites fading at different rates, say) and a
/// batch of shapes send a colour with every corner.
///
/// A quad its caller marks opaque (every pixel it covers gets a texel of
/// alpha 1: an opaque picture drawn one texel per pixel on whole pixels, so
/// the filter never reaches past its edge) and drawn at full opacity goes in
/// a batch of its own with blending off: blending by a source alpha of 1
/// gives the source exactly, and a software renderer fills such pixels
/// faster. setFillSaving(false) draws them blended like any other.
///
/// Drawn either way, the pixels are those of the one-at-a-time sequences
/// (render/internal/texturedquad.h, drawstate.h), although a batch does not
/// enable the alpha test: with this blend function a texel of alpha 0 leaves
/// the pixel as it was, whether the test discards it or blending weighs it by
/// 0. From one batch to the next the batcher keeps its GL state set and only
/// binds textures; closeState() (which flush() ends with) puts back what the
/// sequences would have left: blending and the alpha test off, texturing on,
/// the client arrays off, the last corner's colour and texture coordinates
/// current (a sprite trimmed to its visible texels leaves its trimmed
/// corner's).
///
/// Each batch also has one blend state (setBlend, from the nodes' blend
/// modes): a change of state is a boundary, and the state is set as the batch
/// is drawn. The entry state, source over in one function, is what the
/// sequences set anyway and costs no call; closeState() puts it back, with
/// the premultiplying texture stage of multiply and screen off.
///
/// The renderer of each engine holds one (render/internal/renderer.h);
/// main thread only, with the context current.
class QuadBatch {
public:
    /// Corners the arrays hold: a batch is drawn when they are full.
    static constexpr std::size_t kCapacity = 4096;

    QuadBatch();
    /// Deletes the premultiplying stage's texture, if one was made.
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// True (the default) while geometry is collected; false while each
    /// quad, and each node's triangles, are drawn at once with their own
    /// glBegin/glEnd.
    bool isBatching() const { return batching; }
    /// Switches between the two ways; waiting geometry is drawn first.
    void setBatching(bool on);
    /// True while quads marked opaque are drawn without blending and the
    /// renderer's planner may leave out pictures' transparent margins where
    /// that draws the same pixels: fill saving is on (the default), the quads are
    /// batched (the one-at-a-time way is the reference) and the viewport
    /// shows the design's pixels one to one (whole design pixels are whole
    /// pixels of the frame). Otherwise every quad is drawn whole and
    /// blended. Either way the pixels are the same.
    bool isSavingFill() const { return batching && savingFill && oneToOne; }
    /// Switches fill saving on or off; waiting geometry is drawn first.
    void setFillSaving(bool on);
    /// Told at each frame's clear whether the viewport shows the design's
    /// pixels one to one; false until then. Waiting geometry is drawn first
    /// when it changes.
    void setViewportOneToOne(bool exact);
    /// What setViewportOneToOne was last told.
    bool isViewportOneToOne() const { return oneToOne; }

    /// The blend state of the geometry added from now on (the entry state
    /// at first). A change is a batch boundary: what waits is drawn with the
    /// state it was added under.
    void setBlend(const BlendState& state)
    {
        if (state == batchBlend)
            return;
        if (count != 0)
            drawBatch();
        batchBlend = state;
    }
    /// One quad of texture `texture` (a GL texture name, not 0): `positions`
    /// holds four device-coordinate pairs x, y and `coords` four texture
    /// coordinate pairs s, t, both in drawing order (GL_QUADS: around the
    /// quad). Both arrays are copied. `opaque`: every pixel the quad covers
    /// samples fully opaque texels only (see above); the quad is then drawn
    /// without blending when its colour's alpha is 1.
    /// `texelCentres`: each pixel the quad covers samples a texel at its
    /// centre; while fill saving, such quads are batched apart and sampled
    /// nearest, which gives the linear filter's pixels there for less work.
    void add(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords,
             bool opaque = false, bool texelCentres = false);
    /// As add(), for a quad of a fully opaque picture whose pixels inside
    /// `interior` take only the picture's opaque texels (the filter reaches
    /// no edge there), and whose other pixels all lie inside `covered`. At
    /// full opacity, while saving fill, the quad is drawn by itself: once
    /// clipped (scissored) to the interior without blending, then once
    /// blended for each strip of `covered` around it. The same vertices go
    /// to every call, so each pixel gets what one call would give it.
    /// Otherwise as add().
    void addWithOpaqueInterior(unsigned int texture, const QuadColour& colour, const float* positions,
                               const float* coords, const PixelBox& interior, const PixelBox& covered);
    /// One node's flat, untextured triangles: `vertexCount` (a multiple of
    /// 3) device-coordinate pairs in `positions` and as many colours, in
    /// drawing order. Copied.
    void addTriangles(const float* positions, const QuadColour* colours, std::size_t vertexCount);
    /// Draws the waiting geometry, if any, and closes the state.
    void flush();
    /// Puts back the GL state the one-at-a-time sequences leave behind (see
    /// above). Code that changes GL state, or may, calls this first: what
    /// waits keeps waiting.
    void closeState();
    /// To be called before the texture named `texture` is deleted: quads
    /// waiting on it are drawn while it still exists.
    void forgetTexture(unsigned int texture)
    {
        if (count != 0 && texture == batchTexture)
            drawBatch();
        // Deleting the bound texture binds none.
        if (texture == boundTexture)
            boundTexture = 0;
    }
    /// The draw calls, quads and unblended quads since resetCounts (the
    /// other fields stay 0).
    const FrameCounters& drawing() const { return counts; }
    void resetCounts() { counts = FrameCounters{}; }
    /// One node reached by the walk, with its actions.
    void countVisit(int actions)
    {
        ++counts.nodesVisited;
        counts.actionsRunning += actions;
    }
    /// Sets the current GL colour, as a label without glyphs does; waiting
    /// geometry is drawn first, so the colour is where it would be had
    /// everything been drawn at once.
    void leaveColour(const QuadColour& colour);

private:
    // What the open state is set up for.
    enum class Kind { None, Textured, Flat };
    // The texture "name" of a batch of flat shapes.
    static constexpr unsigned int kFlat = 0;

    /// True when a coordinate lies outside -1 to 1 (or is not a number).
    static bool reachesPastWindow(const float* positions, std::size_t coordinates)
    {
        bool outside = false;
        for (std::size_t k = 0; k < coordinates; ++k)
            outside |= !(positions[k] >= -1.0f && positions[k] <= 1.0f);
        return outside;
    }
    static bool isWhite(const QuadColour& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f; }
    static bool sameColour(const QuadColour& a, const QuadColour& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    void drawOne(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords);
    void drawTrianglesAlone(const float* positions, const QuadColour* colours, std::size_t vertexCount);
    void startBatch(unsigned int texture, bool crossing, bool unblended, bool nearest);
    // glDrawArrays of the waiting quads, sampled nearest for the draw when
    // the batch asks it and pictures are filtered linearly.
    void drawQuads();
    /// Binds the nearest sampler to unit 0, or none (the texture's own
    /// filter), when that changes.
    void useNearestSampler(bool nearest);
    static bool samplersAvailable();
    void drawBatch();
    // The draw calls of a batch of one quad split into its opaque interior
    // and the strips around it.
    void drawSplit();
    void setUp(Kind kind);
    // GL_REPLACE (true) or GL_MODULATE as the texture environment, set only
    // when it changes.
    void setTexelsReplaced(bool replaced);
    // Puts the blend function and the premultiplying stage of batchBlend in
    // place (GL_BLEND is switched where the batch is drawn).
    void enterBlend();
    // The entry sequences' blend function and no premultiplying stage.
    void leaveBlend();

    std::unique_ptr<QuadCorner[]> corners;
    // A quad's colour in quadColours; spread over the corners into
    // cornerColours only for a batch of several colours. Shapes write
    // cornerColours directly.
    std::unique_ptr<QuadColour[]> quadColours;
    std::unique_ptr<QuadColour[]> cornerColours;
    std::size_t count; // corners waiting
    unsigned int batchTexture;
    bool batchCrossing;
    bool batchUnblended;
    bool batchNearest;
    // Set while the waiting quad is drawn split (addWithOpaqueInterior).
    bool batchSplit;
    PixelBox splitInterior;
    PixelBox splitCovered;
    bool mixedColours;
    bool batching;
    bool savingFill;
    bool oneToOne;
    Kind open;
    // The texture bound while the state is open; 0 when not known.
    unsigned int boundTexture;
    bool colourArrayOn;
    // Whether GL_BLEND is on while the state is open.
    bool blendOn;
    // Whether the texture environment is GL_REPLACE while the state is open
    // (GL_MODULATE otherwise, as the one-at-a-time way leaves it).
    bool texelsReplaced;
    // What the waiting geometry blends by, and what GL is set to.
    BlendState batchBlend;
    BlendState appliedBlend;
    unsigned int stageTexture;
    // What the one-at-a-time sequences would leave current; the texture
    // coordinates only once quads were drawn since the state was opened.
    QuadColour lastColour;
    float lastS;
    float lastT;
    bool drewQuads;
    // The sampler of nearest-texel batches, made when first needed (the
    // context's: it goes with it), and whether it is bound.
    unsigned int nearestSampler = 0;
    bool nearestBound = false;
    FrameCounters counts;
};

inline void QuadBatch::add(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords,
                           bool opaque, bool texelCentres)
{
    if (!batching) {
        drawOne(texture, colour, positions, coords);
        return;
    }
    const bool crossing = reachesPastWindow(positions, 8);
    const bool unblended = opaque && savingFill && oneToOne && colour.a == 1.0f;
    // Faded quads stay linear: the software renderer's nearest path rounds
    // their blending half a level the other way.
    const bool nearest = texelCentres && savingFill && oneToOne && colour.a == 1.0f;
    if (texture != batchTexture || crossing != batchCrossing || unblended != batchUnblended ||
        nearest != batchNearest || count == kCapacity)
        startBatch(texture, crossing, unblended, nearest);
    QuadCorner* corner = &corners[count];
    for (int k = 0; k < 4; ++k)
        corner[k] = QuadCorner{positions[2 * k], positions[2 * k + 1], coords[2 * k], coords[2 * k + 1]};
    const std::size_t quad = count / 4;
    if (quad != 0 && !sameColour(colour, quadColours[0]))
        mixedColours = true;
    quadColours[quad] = colour;
    count += 4;
}

} // namespace plenko
