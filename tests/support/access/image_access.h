#pragma once

#include "plenko/render/image.h"

// Test-only access to the dimensions an image hands to glTexImage2D.
template <>
struct PlenkoTestAccess<Image> {
    static int width(const Image* image) { return image->_width; }
    static int height(const Image* image) { return image->_height; }
};
