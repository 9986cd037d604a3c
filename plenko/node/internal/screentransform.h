#pragma once

#include "plenko/base/vec2.h"
#include "plenko/node/internal/sinecosine.h"

namespace plenko {

// Pixel-to-device factors 2/W and 2/H. The window never changes size, so
// they are worked out at the first draw and shared by everything drawn.
const Vec2& deviceFactors();

// Where a point given in a node's own pixels lands, in device coordinates,
// from the node's global position, rotation and scale. Drawing nodes build
// one per draw and map every vertex through it.
class ScreenTransform {
public:
    ScreenTransform(const Vec2& globalPosition, float globalRotation, const Vec2& globalScale)
        : _position(globalPosition), _scale(globalScale), _factors(deviceFactors())
    {
        sineAndCosine(globalRotation, _sine, _cosine);
    }

    // Turned about the node's origin first, then scaled along the window's
    // axes (so a turned picture stretches along x and y of the window),
    // then placed.
    Vec2 toDevice(const Vec2& local) const { return windowToDevice(toWindow(local)); }

    // The same point in window pixels (origin bottom-left, y up).
    Vec2 toWindow(const Vec2& local) const
    {
        const float x = (local.x * _cosine - local.y * _sine) * _scale.x + _position.x;
        const float y = (local.x * _sine + local.y * _cosine) * _scale.y + _position.y;
        return Vec2(x, y);
    }

    Vec2 windowToDevice(const Vec2& window) const
    {
        return Vec2(window.x * _factors.x - 1.0f, window.y * _factors.y - 1.0f);
    }

private:
    Vec2 _position;
    Vec2 _scale;
    const Vec2& _factors;
    float _sine;
    float _cosine;
};

} // namespace plenko
