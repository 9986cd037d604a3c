#pragma once

#include <gtest/gtest.h>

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

/// The largest difference of red, green or blue between two frames, pixel
/// by pixel; 256 when their sizes differ.
int largestColourDifference(const Frame& a, const Frame& b);

/// Success when the pixel at (x, y) has red, green and blue each within
/// tolerance of (r, g, b); the failure names the pixel and both colours.
::testing::AssertionResult colourNear(const Frame& frame, int x, int y, int r, int g, int b, int tolerance);

/// Reads the whole viewport of the current context's back buffer.
Frame readBackBuffer();

/// Reads the whole back buffer of the current context's window, whatever
/// the viewport (a letterboxed frame with its bars).
Frame readFramebuffer();

} // namespace testsupport
