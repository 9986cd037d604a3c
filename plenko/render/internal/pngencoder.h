#pragma once

#include <string>

namespace plenko {

// Encodes width x height packed 8-bit pixels of `channels` bytes each (3:
// R, G, B; 4: R, G, B, A) as a PNG file's bytes, top row first in the file.
// rows points at the rows in the order given by bottomRowFirst (true for
// what glReadPixels returns). True with the file in png; false with a short
// reason (png is then unspecified) when the size is out of range or libpng
// fails.
bool encodePng(const unsigned char* rows, int width, int height, int channels, bool bottomRowFirst, std::string& png,
               std::string& reason);

} // namespace plenko
