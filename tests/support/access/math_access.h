#pragma once

#include "plenko/base/math.h"

// Test-only access to the out-of-line table lookup behind Math::sin.
template <>
struct PlenkoTestAccess<Math> {
    static float sinLookup(float degrees) { return Math::sinLookup(degrees); }
};
