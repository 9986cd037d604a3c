#pragma once

namespace plenko {

/// Which decoder filled an Image, and so how its pixel buffer is laid out.
/// Values are stored and compared as plain integers.
enum ImageType {
    /// R, G, B, A; 4 bytes per pixel; rows top to bottom, packed.
    PNG = 0,
    /// R, G, B; 3 bytes per pixel; rows top to bottom, packed.
    JPG = 1,
    /// B, G, R as in the file; 3 bytes per pixel; rows bottom to top, each
    /// padded to a multiple of 4 bytes; sides rounded up to powers of two.
    BMP = 2,
};

} // namespace plenko
