#pragma once

#include "plenko/base/math.h"

namespace plenko {

// Math::sin and Math::cos of an angle in degrees, for the transforms that
// every node and sprite works out each frame. Most nodes are not turned: for
// the constant 0 the compiler folds the inline table lookup down to a read of
// entry 0 and the constant 1, which are exactly the lookup's results for 0
// and for -0, so the common case costs a comparison instead of two lookups.
inline void sineAndCosine(float degrees, float& s, float& c)
{
    if (degrees == 0.0f) {
        s = Math::sin(0.0f);
        c = Math::cos(0.0f);
    } else {
        s = Math::sin(degrees);
        c = Math::cos(degrees);
    }
}

} // namespace plenko
