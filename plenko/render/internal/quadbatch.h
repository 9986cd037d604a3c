#pragma once

#include <cstddef>
#include <memory>

namespace plenko {

/// Red, green, blue and alpha in 0-1: the colour a quad's texels are
/// multiplied with (GL_MODULATE).
struct QuadColour {
    float r;
    float g;
    float b;
    float a;
};

/// One corner of a waiting quad: device coordinates, then texture
/// coordinates, laid out as the client arrays read them.
struct QuadCorner {
    float x;
    float y;
    float s;
    float t;
};

/// The textured, blended quads of sprites and labels, drawn in as few calls
/// as the order on screen allows.
///
/// Consecutive quads on the same texture wait in a client-side vertex array
/// and go to GL in one glDrawArrays(GL_QUADS) when something else has to be
/// drawn: a quad on another texture, anything drawn outside the batcher, the
/// end of the frame. Callers see to the last two by calling flush(); the
/// batcher itself flushes on a change of texture, when the array is full, and
/// before a texture it is waiting on is deleted (forgetTexture).
///
/// Quads that reach past the edge of the window never share a draw call with
/// quads inside it. A renderer clips a whole draw call once any corner in it
/// lies outside, and on a software renderer the clipping path places the
/// corners of every quad in that call a rounding away from where the direct
/// path puts them (one or two levels of colour at the rims of pictures).
///
/// A batch whose quads share one colour is drawn in that current colour;
/// only a batch of several colours (sprites fading at different rates, say)
/// sends a colour with every corner.
///
/// Drawn either way, a quad leaves the same pixels as the one-quad-at-a-time
/// sequence (identity matrix, texture bound, blending on with SRC_ALPHA /
/// ONE_MINUS_SRC_ALPHA, GL_MODULATE, one glBegin/glEnd quad, blending off),
/// although a batch does not enable the alpha test: with this blend function
/// a texel of alpha 0 leaves the pixel as it was, whether the test discards
/// it or blending weighs it by 0. From one batch to the next the batcher
/// keeps its GL state set and only binds textures; closeState() (which
/// flush() ends with) puts back what the sequence would have left.
///
/// One instance per process (the engine has one GL context); main thread
/// only, with the context current.
class QuadBatch {
public:
    /// Quads one batch holds before it is drawn regardless.
    static constexpr std::size_t kCapacity = 1024;

    /// The engine's batcher.
    static QuadBatch& shared();

    QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// True (the default) while quads are collected; false while every quad
    /// is drawn at once with its own glBegin/glEnd.
    bool isBatching() const { return batching; }
    /// Switches between the two ways; waiting quads are drawn first.
    void setBatching(bool on);

    /// One quad of texture `texture` (a GL texture name, not 0): `positions`
    /// holds four device-coordinate pairs x, y and `coords` four texture
    /// coordinate pairs s, t, both in drawing order (GL_QUADS: around the
    /// quad). Both arrays are copied.
    void add(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords);
    /// Draws the waiting quads, if any, and leaves GL as the last quad drawn
    /// by itself would have (see closeState).
    void flush();
    /// Puts back the GL state a lone quad leaves behind: blending off, the
    /// client arrays as they were, the last quad's colour and texture
    /// coordinates current. Between batches the batcher keeps its own state
    /// set; code that changes GL state, or may, calls this first. Waiting
    /// quads keep waiting.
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
    /// Sets the current GL colour, as a label without glyphs does; waiting
    /// quads are drawn first, so the colour is where it would be had every
    /// quad been drawn by itself.
    void leaveColour(const QuadColour& colour);

private:
    void drawOne(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords);
    /// True when a corner lies outside device coordinates -1 to 1 (or is
    /// not a number).
    static bool reachesPastWindow(const float* positions)
    {
        bool outside = false;
        for (int k = 0; k < 8; ++k)
            outside |= !(positions[k] >= -1.0f && positions[k] <= 1.0f);
        return outside;
    }
    static bool sameColour(const QuadColour& a, const QuadColour& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
    void startBatch(unsigned int texture, bool crossing);
    void drawBatch();
    void openState();

    std::unique_ptr<QuadCorner[]> corners;
    // One colour per quad; spread over the corners only for a batch of
    // several colours.
    std::unique_ptr<QuadColour[]> colours;
    std::unique_ptr<QuadColour[]> cornerColours;
    std::size_t count;
    unsigned int batchTexture;
    bool batchCrossing;
    bool mixedColours;
    bool batching;
    // GL holds the batcher's state: blending, arrays, matrix, environment.
    bool stateOpen;
    // The texture bound while the state is open; 0 when not known.
    unsigned int boundTexture;
    bool colourArrayOn;
    // What the last quad drawn leaves current once the state is closed.
    QuadColour lastColour;
    float lastS;
    float lastT;
};

inline void QuadBatch::add(unsigned int texture, const QuadColour& colour, const float* positions, const float* coords)
{
    if (!batching) {
        drawOne(texture, colour, positions, coords);
        return;
    }
    const bool crossing = reachesPastWindow(positions);
    if (texture != batchTexture || crossing != batchCrossing || count == kCapacity)
        startBatch(texture, crossing);
    QuadCorner* corner = &corners[count * 4];
    for (int k = 0; k < 4; ++k)
        corner[k] = QuadCorner{positions[2 * k], positions[2 * k + 1], coords[2 * k], coords[2 * k + 1]};
    if (count != 0 && !sameColour(colour, colours[0]))
        mixedColours = true;
    colours[count] = colour;
    ++count;
}

} // namespace plenko
