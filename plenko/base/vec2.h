#pragma once

#include "plenko/base/export.h"

namespace plenko {

/// Two floats: a position, size, scale, anchor point or window size. All
/// operations work component by component; division by zero follows IEEE-754.
class PLENKO_API Vec2 {
public:
    /// (0, 0).
    Vec2() : x(0.0f), y(0.0f) {}
    /// (x, y).
    Vec2(float x, float y) : x(x), y(y) {}

    /// True when both components equal v (a NaN component never does).
    bool operator==(float v) const { return x == v && y == v; }

    ///@{
    /// A new vector, component by component: the sum or difference with o,
    /// the negation, the product with o or a factor, the quotient by a
    /// divisor or by o.
    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(const Vec2& o) const { return Vec2(x * o.x, y * o.y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2 operator/(Vec2 o) const { return Vec2(x / o.x, y / o.y); }
    ///@}

    ///@{
    /// Changes this vector in place, component by component: adds,
    /// subtracts, multiplies or divides by another vector, by one value for
    /// both components, or by one value each (a for x, b for y).
    void add(const Vec2& o)
    {
        x += o.x;
        y += o.y;
    }
    void add(float v)
    {
        x += v;
        y += v;
    }
    void add(float a, float b)
    {
        x += a;
        y += b;
    }
    void sub(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
    }
    void sub(float v)
    {
        x -= v;
        y -= v;
    }
    void mult(const Vec2& o)
    {
        x *= o.x;
        y *= o.y;
    }
    void mult(float v)
    {
        x *= v;
        y *= v;
    }
    void mult(float a, float b)
    {
        x *= a;
        y *= b;
    }
    void div(const Vec2& o)
    {
        x /= o.x;
        y /= o.y;
    }
    void div(float v)
    {
        x /= v;
        y /= v;
    }
    void div(float a, float b)
    {
        x /= a;
        y /= b;
    }
    ///@}

    /// Horizontal component (pixels, to the right, where it is a position).
    float x;
    /// Vertical component (pixels, upward, where it is a position).
    float y;
};

} // namespace plenko
