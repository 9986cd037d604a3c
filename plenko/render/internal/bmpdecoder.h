#pragma once

#include <cstddef>
#include <string>

#include "plenko/render/internal/decodedpixels.h"

namespace plenko {

// Decodes an uncompressed 24-bit Windows bitmap (40-byte info header, bottom-up
// rows) into B, G, R rows padded to 4 bytes, rescaled to power-of-two sides
// with gluScaleImage: needs a current GL context.
// Reads the size bytes at data (a whole file's contents). On success fills
// pixels and returns true; on failure frees whatever it allocated, leaves
// pixels untouched and puts a short reason into reason.
bool decodeBmp(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason);

} // namespace plenko
