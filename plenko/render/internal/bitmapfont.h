#pragma once

#include <string>
#include <vector>

#include "plenko/base/vec2.h"

namespace plenko {

// The engine's 9 x 15 bitmap font (the status lines, the inspector) drawn
// from a picture of it made once, as textured quads, instead of one bitmap
// operation per character per frame: on a software renderer each of those
// costs more than a whole line of quads. The pixels are the bitmap font's,
// placed where writing at the same raster position puts them, but clipped
// to the viewport (bitmaps are not: a line could reach into a letterbox's
// bars). Without
// offscreen framebuffers (no picture can be made) it writes with the bitmap
// font itself.
//
// A line keeps its quads while it is drawn again at the same place in the
// same viewport with the same text; lines not drawn in a frame are
// forgotten at the next (forgetUnused).
//
// Internal: the renderer holds one. Main thread, with the context current.
class BitmapFont {
public:
    BitmapFont();
    // The picture goes with the window's context, which ends with the
    // window; nothing is deleted here, so the engine may end without its
    // context current.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Starts the font and makes its picture, once.
    void prepare();
    // Writes text in white from the raster position `raster` (device
    // coordinates of the current viewport). Expects the renderer's state
    // closed; leaves texturing, blending and the alpha test off and the
    // colour white.
    void draw(const std::string& text, const Vec2& raster);
    // Forgets the lines not drawn since the last call.
    void forgetUnused();
    int layouts() const { return layoutCount; }

private:
    struct Line {
        std::string text;
        Vec2 raster;
        int viewport[4];
        // Four corners of x, y, s, t (device coordinates) per character.
        std::vector<float> corners;
        bool used;
    };

    // Writes the printable characters into the font picture; false (and the
    // bitmap font is used from then on) when it cannot be made.
    bool makePicture();
    Line& lineFor(const std::string& text, const Vec2& raster, const int viewport[4]);
    void layOut(Line& line);
    void drawQuads(const Line& line) const;
    static void writeWithBitmapFont(const std::string& text, const Vec2& raster);

    enum class Picture { NotTried, Made, Failed };
    Picture picture;
    unsigned int texture;
    std::vector<Line> lines;
    int layoutCount;
};

} // namespace plenko
