#pragma once

#include <cstddef>

namespace plenko {

// The picture size a JPEG's frame header declares, read by libjpeg itself;
// false when the header cannot be read.
bool readJpegSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height);

} // namespace plenko
