#pragma once

#include "plenko/base/vec2.h"

namespace plenko {

/// Design pixels (origin bottom-left, y up) to the device coordinates the
/// scene is drawn in (-1 to 1 across the viewport), for one engine's design
/// size. The renderer holds the one instance of its engine; nothing else
/// maps to the device.
class DeviceMapping {
public:
    explicit DeviceMapping(const Vec2& designSize)
        : _size(designSize), _factors(2.0f / designSize.x, 2.0f / designSize.y)
    {
    }

    const Vec2& designSize() const { return _size; }

    Vec2 toDevice(const Vec2& window) const { return Vec2(window.x * _factors.x - 1.0f, window.y * _factors.y - 1.0f); }

    /// The centre of a box placed by its centre, in the arithmetic labels
    /// have always been placed with (twice the pixel over the size, rather
    /// than the pixel times a factor), so their glyphs keep their pixels.
    Vec2 centreToDevice(const Vec2& centre) const
    {
        return Vec2(centre.x * 2.0f / _size.x - 1.0f, centre.y * 2.0f / _size.y - 1.0f);
    }

    /// Half the device extent of a box `pixels` wide and high, scaled.
    Vec2 halfExtent(const Vec2& pixels, const Vec2& scale) const
    {
        return Vec2(pixels.x / _size.x * scale.x, pixels.y / _size.y * scale.y);
    }

private:
    Vec2 _size;
    Vec2 _factors;
};

} // namespace plenko
