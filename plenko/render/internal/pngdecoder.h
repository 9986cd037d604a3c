#pragma once

#include <cstddef>
#include <string>

#include "plenko/render/internal/decodedpixels.h"

namespace plenko {

// Decodes a PNG file of any colour type and bit depth into packed 8-bit R, G, B, A
// rows, top row first.
// Reads the size bytes at data (a whole file's contents). On success fills
// pixels and returns true; on failure frees whatever it allocated, leaves
// pixels untouched and puts a short reason into reason.
bool decodePng(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason);

} // namespace plenko
