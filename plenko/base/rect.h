#pragma once

#include <algorithm>

#include "plenko/base/vec2.h"

namespace plenko {

/// An axis-aligned rectangle in pixels: (x, y) is its bottom-left corner
/// (y up, as node positions are), width and height extend it right and up.
///
/// Edge rules, shared by every test here:
/// - containsPoint counts all four edges: x <= p.x <= x + width, and the
///   same on y, as the engine's button hit test does. A rectangle of zero
///   width or height still contains the points on it; one of negative width
///   or height contains none.
/// - A rectangle is empty when its width or height is 0 or less. Empty
///   rectangles intersect nothing.
/// - intersects asks for a shared area: rectangles that only touch along an
///   edge or at a corner do not intersect.
/// - intersection is that shared area, or Rect() when there is none.
/// - unionWith is the smallest rectangle holding both; an empty rectangle
///   adds nothing to it (the union of two empty ones is Rect()).
/// Header only; a plain value, no GL context or engine needed.
struct Rect {
    /// (0, 0), 0 x 0: empty.
    Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    /// Bottom-left corner (x, y), width x height.
    Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    /// Bottom-left corner origin, size (width, height).
    Rect(const Vec2& origin, const Vec2& size) : x(origin.x), y(origin.y), width(size.x), height(size.y) {}

    /// All four values equal (a NaN value never does).
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    /// Not operator==.
    bool operator!=(const Rect& o) const { return !(*this == o); }

    ///@{
    /// The left (x), right (x + width), bottom (y) and top (y + height) edges.
    float getMinX() const { return x; }
    float getMaxX() const { return x + width; }
    float getMinY() const { return y; }
    float getMaxY() const { return y + height; }
    ///@}

    /// Width or height is 0 or less (or NaN): no area.
    bool isEmpty() const { return !(width > 0.0f && height > 0.0f); }

    /// p lies in the rectangle or on one of its edges.
    bool containsPoint(const Vec2& p) const { return x <= p.x && p.x <= getMaxX() && y <= p.y && p.y <= getMaxY(); }

    /// The two share an area; touching edges are not enough.
    bool intersects(const Rect& o) const
    {
        return !isEmpty() && !o.isEmpty() && x < o.getMaxX() && o.x < getMaxX() && y < o.getMaxY() && o.y < getMaxY();
    }

    /// The shared area, or Rect() when the two do not intersect.
    Rect intersection(const Rect& o) const
    {
        if (!intersects(o))
            return Rect();
        const float left = std::max(x, o.x);
        const float bottom = std::max(y, o.y);
        return Rect(left, bottom, std::min(getMaxX(), o.getMaxX()) - left, std::min(getMaxY(), o.getMaxY()) - bottom);
    }

    /// The smallest rectangle holding both; an empty one is left out.
    Rect unionWith(const Rect& o) const
    {
        if (o.isEmpty())
            return isEmpty() ? Rect() : *this;
        if (isEmpty())
            return o;
        const float left = std::min(x, o.x);
        const float bottom = std::min(y, o.y);
        return Rect(left, bottom, std::max(getMaxX(), o.getMaxX()) - left, std::max(getMaxY(), o.getMaxY()) - bottom);
    }

    /// Left edge, pixels.
    float x;
    /// Bottom edge, pixels (y up).
    float y;
    /// Extent to the right, pixels.
    float width;
    /// Extent upward, pixels.
    float height;
};

} // namespace plenko
