#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// An RGB colour in bytes; white by default.
class PLENKO_API Color3B {
public:
    Color3B() : r(255), g(255), b(255) {}
    Color3B(unsigned char r, unsigned char g, unsigned char b) : r(r), g(g), b(b) {}

    unsigned char r;
    unsigned char g;
    unsigned char b;
};

} // namespace plenko
