#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct Rgba {
    unsigned char r, g, b, a;
};

/// A picture made in a test: width x height RGBA pixels, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    /// Pixel (x, y) with y counted from the TOP, as in the file.
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture solidPicture(int width, int height, Rgba colour);
/// Four quadrants of different colours (as seen upright).
Picture quadrantPicture(int width, int height, Rgba topLeft, Rgba topRight, Rgba bottomLeft, Rgba bottomRight);

/// An 8-bit RGBA PNG written with libpng; true on success.
bool writePng(const std::string& path, const Picture& picture);
/// A 24-bit uncompressed BMP (bottom row first, B G R, rows padded to 4
/// bytes); alpha is dropped. True on success.
bool writeBmp(const std::string& path, const Picture& picture);

} // namespace testsupport
