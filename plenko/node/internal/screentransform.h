#pragma once

#include "plenko/base/vec2.h"
#include "plenko/node/internal/globaltransform.h"

namespace plenko {

// Where a point given in a node's own pixels lands in window pixels (origin
// bottom-left, y up), from the node's global transform. Drawing nodes map
// every corner through one; the renderer takes it to the device from there.
class ScreenTransform {
public:
    explicit ScreenTransform(const GlobalTransform& global)
        : _position(global.position), _scale(global.scale), _sine(global.sine), _cosine(global.cosine)
    {
    }

    // Turned about the node's origin first, then scaled along the window's
    // axes (so a turned picture stretches along x and y of the window),
    // then placed.
    Vec2 toWindow(const Vec2& local) const
    {
        const float x = (local.x * _cosine - local.y * _sine) * _scale.x + _position.x;
        const float y = (local.x * _sine + local.y * _cosine) * _scale.y + _position.y;
        return Vec2(x, y);
    }

private:
    Vec2 _position;
    Vec2 _scale;
    float _sine;
    float _cosine;
};

} // namespace plenko
