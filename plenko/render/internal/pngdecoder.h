#pragma once

#include <cstdio>
#include <string>

#include "plenko/render/internal/decodedpixels.h"

namespace plenko {

// Decodes a PNG file of any colour type and bit depth into packed 8-bit R, G, B, A
// rows, top row first.
// Reads the already opened file and does not close it. On success fills
// pixels and returns true; on failure frees whatever it allocated, leaves
// pixels untouched and puts a short reason into reason.
bool decodePng(std::FILE* file, DecodedPixels& pixels, std::string& reason);

} // namespace plenko
