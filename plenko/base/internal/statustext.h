#pragma once

#include <cstddef>

namespace plenko {

// The three status lines drawn from a picture of the bitmap font made once,
// as textured quads in one draw call, instead of one bitmap operation per
// character per frame: on a software renderer each of those costs more
// than a whole line of quads. The pixels are the bitmap font's, placed
// where writing at the same raster positions puts them. Without offscreen
// framebuffers (no picture can be made) it writes with the bitmap font as
// before. Internal; main thread, with the view's context current.
class StatusText {
public:
    StatusText();
    // The picture goes with the view's context, which ends with the window;
    // nothing is deleted here, so the view may end without its context
    // current.
    ~StatusText();
    StatusText(const StatusText&) = delete;
    StatusText& operator=(const StatusText&) = delete;

    // Makes what draw() needs (the bitmap font and its picture) if it is not
    // made yet, so that it can be done ahead, while the frame loop waits.
    void prepare();
    // Draws the lines at the bottom left for these figures; a line is
    // formatted and laid out again only when its figures changed. Leaves
    // texturing, blending and the alpha test off and the colour white.
    void draw(float fps, float renderTime, int objectCount);

    // How many times the lines were laid out (a text or the viewport
    // changed).
    int layouts() const { return layoutCount; }

    // Line 0, 1 or 2 for these figures into buffer (size bytes): "%.1f/%.1f"
    // of fps and 1/renderTime, "%d" of the object count, and "%f" of the
    // render time cut after seven characters.
    static void formatLine(int line, float fps, float renderTime, int objectCount, char* buffer, std::size_t size);

private:
    static constexpr int kLines = 3;
    static constexpr std::size_t kLineChars = 32;

    // Writes the printable characters into the font picture; false (and the
    // bitmap font is used from then on) when it cannot be made.
    bool makeFontPicture();
    // Formats line index from the figures into text; true when it differs
    // from what the line held.
    bool format(int index, float fps, float renderTime, int objectCount);
    // The quads of every line for the current viewport.
    void layOut(const int viewport[4]);
    void drawQuads() const;
    void writeWithBitmapFont() const;

    enum class Picture { NotTried, Made, Failed };
    Picture picture;
    unsigned int texture;
    char text[kLines][kLineChars];
    int viewportLaidOut[4];
    bool laidOut;
    // Four corners of x, y, s, t per character of every line.
    float corners[kLines * kLineChars * 16];
    int quadCount;
    int layoutCount;
};

} // namespace plenko
