#pragma once

#include <cstdio>
#include <string>

namespace plenko {

// What a decoder hands back to Image: a malloc'ed buffer ready for
// glTexImage2D, the buffer's dimensions and the picture's own size in the
// file (they differ only for rescaled BMP files).
struct DecodedPixels {
    unsigned char* data = nullptr;
    int size = 0;
    int width = 0;
    int height = 0;
    int fileWidth = 0;
    int fileHeight = 0;
    // A problem the decoder worked around (corrupt but readable data);
    // empty when there was none.
    std::string warning;
};

// Largest side any decoder accepts. Nothing larger can become a texture on
// the drivers we run on, and the bound keeps every buffer size within int.
constexpr int kMaxImageSide = 16384;

} // namespace plenko
