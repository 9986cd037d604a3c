#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// An RGB colour in bytes; white by default.
class PLENKO_API Color3B {
public:
    /// White.
    Color3B() : r(255), g(255), b(255) {}
    /// The colour with these components, each 0 to 255.
    Color3B(unsigned char r, unsigned char g, unsigned char b) : r(r), g(g), b(b) {}

    /// Red, 0 to 255.
    unsigned char r;
    /// Green, 0 to 255.
    unsigned char g;
    /// Blue, 0 to 255.
    unsigned char b;
};

} // namespace plenko
