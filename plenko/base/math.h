#pragma once

#include "plenko/base/export.h"
#include "plenko/base/vec2.h"

/// Static math helpers: a table sine and cosine in degrees (18000 entries of
/// the first quadrant in 0.005 degree steps, cached in "sin.dat" in the
/// working directory), the rectangle hit tests, and a fixed window-to-GL
/// conversion. Frame-loop thread only.
class PLENKO_API Math {
public:
    /// Table sine of an angle in degrees: angles in [0, 360) are truncated to
    /// the 0.005 degree step below; others are first rounded to the nearest
    /// step and wrapped. No interpolation. NaN gives 0.
    static float sin(const float& degrees);
    /// sin(degrees + 90).
    static float cos(const float& degrees);
    /// min <= point <= max on both axes, edges included.
    static bool isInRect(const Vec2& min, const Vec2& max, const Vec2& point);
    /// The rectangle innerMin..innerMax lies inside outerMin..outerMax.
    static bool isInRect(const Vec2& outerMin, const Vec2& outerMax, const Vec2& innerMin, const Vec2& innerMax);
    /// Hit test of a node rectangle: lower-left = position - size * anchor.
    static bool isInUI(const Vec2& position, const Vec2& size, const Vec2& anchor, const Vec2& point);
    /// (p.x / 600 - 1, p.y / 600 - 1), whatever the window size.
    static Vec2 convertToGL(const Vec2& point);
};
