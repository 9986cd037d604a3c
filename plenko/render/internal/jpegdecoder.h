#pragma once

#include <cstddef>
#include <string>

#include "plenko/render/internal/decodedpixels.h"

namespace plenko {

// Decodes a JPEG file into packed R, G, B rows, top row first (greyscale becomes
// RGB; CMYK is refused).
// Reads the size bytes at data (a whole file's contents). On success fills
// pixels and returns true; on failure frees whatever it allocated, leaves
// pixels untouched and puts a short reason into reason.
bool decodeJpeg(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason);

} // namespace plenko
