#pragma once

#include <cstdio>
#include <string>

#include "plenko/render/internal/decodedpixels.h"

namespace plenko {

// Decodes a JPEG file into packed R, G, B rows, top row first (greyscale becomes
// RGB; CMYK is refused).
// Reads the already opened file and does not close it. On success fills
// pixels and returns true; on failure frees whatever it allocated, leaves
// pixels untouched and puts a short reason into reason.
bool decodeJpeg(std::FILE* file, DecodedPixels& pixels, std::string& reason);

} // namespace plenko
