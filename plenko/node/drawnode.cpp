/*
 * Stores flat shapes as a list of coloured triangles in the node's own coordinates and draws them
 * in one renderer call. The shape methods reduce a rectangle, line or circle to addTriangle calls,
 * three vertices each, and the list order is the drawing order. When the tree is drawn,
 * drawContent hands over to drawShapes, which maps the stored points to the window and applies the
 * opacity afresh, so moving or fading the node leaves the list untouched.
 */
#include "plenko/node/drawnode.h"

#include <algorithm>
#include <cmath>

#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/renderer.h"

namespace plenko {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The polygon's edge may fall this many pixels inside the true circle.
constexpr double kCircleTolerance = 0.25;
constexpr int kMinCircleSegments = 12;
constexpr int kMaxCircleSegments = 512;

int circleSegments(float radius)
{
    // For a radius below half the tolerance the acos argument would drop under -1 and give NaN.
    if (radius <= kCircleTolerance)
        return kMinCircleSegments;
    // A chord of angle a lies radius * (1 - cos(a / 2)) inside the circle.
    const double step = 2.0 * std::acos(1.0 - kCircleTolerance / radius);
    // Rounded up so the edge stays within the tolerance: radius 100 gives a step of about 0.1415
    // and 44.4 segments, so 45. Radii up to about 7 get the minimum of 12.
    const int segments = static_cast<int>(std::ceil(2.0 * kPi / step));
    return std::clamp(segments, kMinCircleSegments, kMaxCircleSegments);
}

} // namespace

Rect DrawNode::getContentRect() const
{
    if (vertices.empty())
        return Rect();
    // Starting from a real vertex, not from zero, keeps the origin out of the box when every shape
    // lies away from it.
    Vec2 low = vertices.front().point;
    Vec2 high = low;
    for (const Vertex& vertex : vertices) {
        low = Vec2(std::min(low.x, vertex.point.x), std::min(low.y, vertex.point.y));
        high = Vec2(std::max(high.x, vertex.point.x), std::max(high.y, vertex.point.y));
    }
    return Rect(low, high - low);
}

DrawNode* DrawNode::create()
{
    DrawNode* node = new DrawNode;
    node->autorelease();
    return node;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color)
{
    vertices.push_back({a, color});
    vertices.push_back({b, color});
    vertices.push_back({c, color});
}

void DrawNode::drawRect(Vec2 origin, Vec2 size, const Color4B& fill)
{
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    const Vec2 farCorner(origin.x + size.x, origin.y + size.y);
    addTriangle(origin, Vec2(farCorner.x, origin.y), farCorner, fill);
    addTriangle(origin, farCorner, Vec2(origin.x, farCorner.y), fill);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, float width, const Color4B& color)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Rejecting a zero length here keeps the division below from dividing by zero; the negated
    // form also catches NaN.
    if (!(width > 0.0f) || !(length > 0.0f))
        return;
    // Half the width along the segment's normal.
    const Vec2 side(-dy / length * width / 2.0f, dx / length * width / 2.0f);
    // From (0, 0) to (10, 0) with width 4, side is (0, 2) and the corners are (0, 2), (0, -2),
    // (10, -2) and (10, 2).
    const Vec2 a(from.x + side.x, from.y + side.y);
    const Vec2 b(from.x - side.x, from.y - side.y);
    const Vec2 c(to.x - side.x, to.y - side.y);
    const Vec2 d(to.x + side.x, to.y + side.y);
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::drawCircle(Vec2 centre, float radius, const Color4B& fill)
{
    if (!(radius > 0.0f))
        return;
    const int segments = circleSegments(radius);
    Vec2 previous(centre.x + radius, centre.y);
    for (int i = 1; i <= segments; ++i) {
        // Each angle is computed from i, so rounding does not build up and the last point comes
        // back round to the first.
        const double angle = 2.0 * kPi * i / segments;
        const Vec2 next(centre.x + radius * static_cast<float>(std::cos(angle)),
                        centre.y + radius * static_cast<float>(std::sin(angle)));
        addTriangle(centre, previous, next, fill);
        previous = next;
    }
}

void DrawNode::clear()
{
    vertices.clear();
}

bool DrawNode::drawContent(const GlobalTransform& global)
{
    if (visible && !vertices.empty())
        drawShapes(global);
    // True even when nothing was drawn: DrawWalk steps the actions and visits the children only
    // after a true result.
    return true;
}

void DrawNode::drawShapes(const GlobalTransform& global)
{
    const ScreenTransform toScreen(global);
    // Shared by every DrawNode (main thread only): they grow to the largest
    // node once and are not allocated again.
    static std::vector<Vec2> corners;
    static std::vector<QuadColour> colours;
    corners.resize(vertices.size());
    colours.resize(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const Color4B& color = vertices[v].color;
        // Only alpha takes the opacity: alpha 128 at opacity 0.5 becomes about 0.25.
        colours[v] = QuadColour{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f * opacity};
        corners[v] = toScreen.toWindow(vertices[v].point);
    }
    Renderer::current()->drawTriangles(corners.data(), colours.data(), vertices.size(), blendMode);
}

} // namespace plenko
