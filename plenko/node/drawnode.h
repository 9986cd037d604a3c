#pragma once

#include <vector>

#include "plenko/base/color4b.h"
#include "plenko/base/export.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"

namespace plenko {

/// A node that draws flat shapes: filled rectangles, thick lines and filled
/// circles, each in its own colour.
///
/// Shapes are given in the node's own coordinates (pixels, y up, origin at
/// the node's position; the anchor point plays no part) and are kept until
/// clear(). They are drawn where the node is in the tree, in the order they
/// were added, before the node's children, and move, turn, scale and fade
/// with the node exactly as a sprite's picture does: turned about the
/// node's origin, then scaled along the window's axes, each shape's alpha
/// multiplied by the node's opacity. Colours with alpha below 255 blend
/// with what lies beneath.
///
/// Ownership: create() returns an autoreleased node; a parent keeps it.
/// Main thread only; draw() needs the GL context.
class PLENKO_API DrawNode : public Node {
public:
    /// An empty DrawNode, autoreleased.
    static DrawNode* create();

    /// A filled rectangle with one corner at origin, extending by size
    /// (negative sizes extend left or down). A zero-area rectangle draws
    /// nothing.
    void drawRect(Vec2 origin, Vec2 size, const Color4B& fill);
    /// A straight line `width` pixels thick with square ends flush with the
    /// two points (a filled rectangle centred on the segment). Nothing is
    /// drawn for a width of 0 or less, or when the points coincide.
    void drawLine(Vec2 from, Vec2 to, float width, const Color4B& color);
    /// A filled circle, as a polygon fine enough that its edge stays within
    /// a quarter pixel of the true circle at scale 1. Nothing is drawn for a
    /// radius of 0 or less.
    void drawCircle(Vec2 centre, float radius, const Color4B& fill);
    /// Forgets every shape.
    void clear();

    /// The box around every shape, in the node's own coordinates (the
    /// anchor point plays no part, as in drawing); Rect() with no shapes.
    /// getContentSize() is this box's size.
    Rect getContentRect() const override;

private:
    /// The shapes unless invisible; the actions step and the children are
    /// drawn after.
    bool drawContent(const GlobalTransform& global) override;

    struct Vertex {
        Vec2 point;
        Color4B color;
    };

    DrawNode() = default;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void drawShapes(const GlobalTransform& global);

    /// Every shape as triangles in the node's coordinates, in drawing order.
    std::vector<Vertex> vertices;
};

} // namespace plenko
