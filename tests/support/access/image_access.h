#pragma once

#include "plenko/render/image.h"

namespace plenko {

// Test-only access to the dimensions an image hands to glTexImage2D.
template <>
struct PlenkoTestAccess<plenko::Image> {
    static int width(const plenko::Image* image) { return image->_width; }
    static int height(const plenko::Image* image) { return image->_height; }
};

} // namespace plenko
