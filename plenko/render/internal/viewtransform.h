#pragma once

#include "plenko/base/vec2.h"

namespace plenko {

// A camera's view as the renderer applies it: world pixels (where the
// nodes place their corners) to window pixels, an affine map kept as its
// 2 x 2 part and an offset.
struct ViewTransform {
    float xx = 1.0f;
    float xy = 0.0f;
    float yx = 0.0f;
    float yy = 1.0f;
    Vec2 offset;

    Vec2 apply(const Vec2& world) const
    {
        return Vec2(xx * world.x + xy * world.y + offset.x, yx * world.x + yy * world.y + offset.y);
    }
};

} // namespace plenko
