#pragma once

#include <cstddef>
#include <string>

#include "plenko/render/image.h"

namespace plenko {

// Test-only access to the dimensions an image hands to glTexImage2D, and to
// decoding bytes already in memory (what initWithFile does after reading).
template <>
struct PlenkoTestAccess<plenko::Image> {
    static int width(const plenko::Image* image) { return image->_width; }
    static int height(const plenko::Image* image) { return image->_height; }
    /// Decodes size bytes at data as the file called name (the name picks the decoder).
    static void initWithData(plenko::Image* image, const std::string& name, const unsigned char* data, std::size_t size)
    {
        image->initWithData(name, data, size);
    }
};

} // namespace plenko
