#pragma once

#include "plenko/base/math.h"

namespace plenko {

// Test-only access to the out-of-line table lookup behind Math::sin.
template <>
struct PlenkoTestAccess<plenko::Math> {
    static float sinLookup(float degrees) { return plenko::Math::sinLookup(degrees); }
};

} // namespace plenko
