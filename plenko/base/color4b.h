#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// An RGBA colour in bytes; opaque white by default.
class PLENKO_API Color4B {
public:
    Color4B() : r(255), g(255), b(255), a(255) {}
    Color4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a) : r(r), g(g), b(b), a(a) {}

    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

} // namespace plenko
