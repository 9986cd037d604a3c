#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// An RGBA colour in bytes; opaque white by default.
class PLENKO_API Color4B {
public:
    /// Opaque white.
    Color4B() : r(255), g(255), b(255), a(255) {}
    /// The colour with these components, each 0 to 255; a = 255 is opaque, 0
    /// fully transparent.
    Color4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a) : r(r), g(g), b(b), a(a) {}

    /// Red, 0 to 255.
    unsigned char r;
    /// Green, 0 to 255.
    unsigned char g;
    /// Blue, 0 to 255.
    unsigned char b;
    /// Alpha, 0 (transparent) to 255 (opaque).
    unsigned char a;
};

} // namespace plenko
