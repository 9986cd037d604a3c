#pragma once

#include <vector>

namespace testsupport {

/// The pixels of one drawn frame as read back from the back buffer: GL_RGBA
/// bytes, bottom row first, the viewport's size.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    bool captured() const { return !pixels.empty(); }
    /// Channel c (0 red .. 3 alpha) of the pixel at (x, y), y counted from the bottom.
    unsigned char channel(int x, int y, int c) const;
    /// RGBA of the pixel at (x, y) as 0xRRGGBBAA, y counted from the bottom.
    unsigned int rgbaAt(int x, int y) const;
};

/// Reads the whole viewport of the current context's back buffer.
Frame readBackBuffer();

} // namespace testsupport
