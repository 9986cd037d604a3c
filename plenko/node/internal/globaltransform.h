#pragma once

#include "plenko/base/vec2.h"

namespace plenko {

// A node's place in the window once every parent's position, rotation and
// scale is applied, with the sine and cosine of its global rotation (which
// its drawing and its children's places both need). The draw walk hands
// each parent's down to its children; Node::getGlobalTransform folds the
// same values from the root, so both agree to the bit.
struct GlobalTransform {
    Vec2 position;
    float rotation = 0.0f;
    Vec2 scale;
    float sine = 0.0f;
    float cosine = 1.0f;
};

} // namespace plenko
