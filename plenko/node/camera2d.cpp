/*
 * Keeps a centre, zoom and rotation and turns them into a matrix and offset that map world pixels
 * to window pixels. Setters store their value and end in refreshView, which holds the centre
 * inside the limits, rebuilds the map and settles whether it changes anything. Each frame, step
 * first moves the centre towards the followed node and then refreshes the same way. worldToScreen,
 * screenToWorld and viewTransform only read the stored map, so it must be rebuilt whenever
 * something it depends on changes.
 */
#include "plenko/node/camera2d.h"

#include <cmath>

#include "plenko/node/node.h"
#include "plenko/render/internal/viewtransform.h"

namespace plenko {

namespace {

// The step every camera moves by, the one actions and timed callbacks keep.
constexpr float kStep = 1.0f / 60.0f;

float clampTo(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Where a centre may go along one axis so that a view reaching `reach`
// either side stays inside [low, high]; the middle when it cannot.
float heldInside(float centre, float reach, float low, float high)
{
    // With limits 0 to 1000 and a reach of 200 the centre may go from 200 to 800; with limits 0 to
    // 300 it stays at 150.
    if (high - low <= 2.0f * reach)
        return (low + high) / 2.0f;
    return clampTo(centre, low + reach, high - reach);
}

} // namespace

Camera2D::Camera2D(const Vec2& viewSize)
    : viewSize(viewSize), centre(viewSize / 2.0f), zoom(1.0f), rotation(0.0f), smoothing(0.0f), limited(false),
      xx(1.0f), xy(0.0f), yx(0.0f), yy(1.0f), atRest(true)
{
}

Camera2D::~Camera2D() = default;

Camera2D* Camera2D::create(const Vec2& viewSize)
{
    Camera2D* camera = new Camera2D(viewSize);
    camera->autorelease();
    return camera;
}

const Vec2& Camera2D::getCentre() const
{
    return centre;
}

void Camera2D::setCentre(const Vec2& where)
{
    centre = where;
    refreshView();
}

void Camera2D::setCentre(float x, float y)
{
    setCentre(Vec2(x, y));
}

float Camera2D::getZoom() const
{
    return zoom;
}

void Camera2D::setZoom(float value)
{
    // The matrix's determinant is zoom squared, so a zoom of 0 would make screenToWorld and
    // followedCentre divide by zero. Written as a negation, the test turns NaN away too.
    if (!(value > 0.0f) || !std::isfinite(value))
        return;
    zoom = value;
    refreshView();
}

float Camera2D::getRotation() const
{
    return rotation;
}

void Camera2D::setRotation(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    rotation = degrees;
    refreshView();
}

void Camera2D::follow(Node* target, const Vec2& zone, float seconds)
{
    followed = target;
    deadZone = Vec2(zone.x > 0.0f ? zone.x : 0.0f, zone.y > 0.0f ? zone.y : 0.0f);
    smoothing = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    refreshView();
}

void Camera2D::stopFollowing()
{
    followed = nullptr;
    refreshView();
}

Node* Camera2D::getFollowed() const
{
    return followed.get();
}

void Camera2D::setLimits(const Rect& bounds)
{
    if (!(bounds.width > 0.0f) || !(bounds.height > 0.0f)) {
        // clearLimits refreshes the view itself, so returning here leaves nothing stale.
        clearLimits();
        return;
    }
    limits = bounds;
    limited = true;
    refreshView();
}

void Camera2D::clearLimits()
{
    limits = Rect();
    limited = false;
    refreshView();
}

bool Camera2D::hasLimits() const
{
    return limited;
}

const Rect& Camera2D::getLimits() const
{
    return limits;
}

Vec2 Camera2D::worldToScreen(const Vec2& world) const
{
    return Vec2(xx * world.x + xy * world.y + offset.x, yx * world.x + yy * world.y + offset.y);
}

Vec2 Camera2D::screenToWorld(const Vec2& screen) const
{
    const float dx = screen.x - offset.x;
    const float dy = screen.y - offset.y;
    const float det = xx * yy - xy * yx;
    return Vec2((yy * dx - xy * dy) / det, (xx * dy - yx * dx) / det);
}

const Vec2& Camera2D::getViewSize() const
{
    return viewSize;
}

bool Camera2D::isAtRest() const
{
    return atRest;
}

void Camera2D::step()
{
    // The centre moves before refreshView, which then applies the limits to the eased result.
    if (followed)
        centre = followedCentre(followed->getGlobalPosition());
    refreshView();
}

Vec2 Camera2D::followedCentre(const Vec2& target) const
{
    // The target's offset from the centre along the window's axes, and how
    // far it lies outside the dead zone there.
    const Vec2 away = target - centre;
    const float windowX = xx * away.x + xy * away.y;
    const float windowY = yx * away.x + yy * away.y;
    // Zero while the target is inside the zone: with a zone 100 wide, an offset of 70 leaves 20
    // and one of 40 leaves 0.
    const float outX = windowX - clampTo(windowX, -deadZone.x / 2.0f, deadZone.x / 2.0f);
    const float outY = windowY - clampTo(windowY, -deadZone.y / 2.0f, deadZone.y / 2.0f);
    // Back to world pixels through the inverse of the view's matrix.
    const float det = xx * yy - xy * yx;
    const Vec2 wanted((yy * outX - xy * outY) / det, (xx * outY - yx * outX) / det);
    // The share of the remaining distance covered in one step: a smoothing of 0.5 s gives 1 -
    // exp(-1/30), about 0.033, and 0 gives the whole way.
    const float share = smoothing > 0.0f ? 1.0f - std::exp(-kStep / smoothing) : 1.0f;
    return centre + wanted * share;
}

Vec2 Camera2D::limitedCentre(const Vec2& wanted) const
{
    const float radians = rotation * static_cast<float>(M_PI) / 180.0f;
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const float halfX = viewSize.x / (2.0f * zoom);
    const float halfY = viewSize.y / (2.0f * zoom);
    // Half the sides of the upright box around the turned view. An 800 by 600 view at zoom 2
    // reaches 200 by 150 unturned, and 150 by 200 at 90 degrees.
    const float reachX = halfX * c + halfY * s;
    const float reachY = halfX * s + halfY * c;
    return Vec2(heldInside(wanted.x, reachX, limits.getMinX(), limits.getMaxX()),
                heldInside(wanted.y, reachY, limits.getMinY(), limits.getMaxY()));
}

void Camera2D::refreshView()
{
    // This must come before the offset is worked out, since the offset is derived from the centre.
    if (limited)
        centre = limitedCentre(centre);
    float c = 1.0f;
    float s = 0.0f;
    if (rotation != 0.0f) {
        const float radians = rotation * static_cast<float>(M_PI) / 180.0f;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // The world turns the other way from the camera.
    xx = zoom * c;
    xy = zoom * s;
    yx = -zoom * s;
    yy = zoom * c;
    const Vec2 half = viewSize / 2.0f;
    // Chosen so that the centre maps to the middle of the window.
    offset = Vec2(half.x - (xx * centre.x + xy * centre.y), half.y - (yx * centre.x + yy * centre.y));
    // Only here is the matrix the identity, so the box's corner plus the offset is its window
    // position and one rounded shift per axis is enough.
    if (followed && zoom == 1.0f && rotation == 0.0f) {
        const Rect box = followed->getGlobalBoundingBox();
        offset.x = wholePixelShift(box.x, offset.x, viewSize.x, limits.getMinX(), limits.getMaxX());
        offset.y = wholePixelShift(box.y, offset.y, viewSize.y, limits.getMinY(), limits.getMaxY());
    }
    // Exact comparison works because the unrotated branch leaves c and s at exactly 1 and 0. It
    // comes after the whole-pixel shift, which can change the offset.
    atRest = xx == 1.0f && xy == 0.0f && yx == 0.0f && yy == 1.0f && offset.x == 0.0f && offset.y == 0.0f;
}

float Camera2D::wholePixelShift(float corner, float shown, float size, float low, float high) const
{
    const float at = corner + shown;
    const float nearest = std::round(at);
    // The whole pixel on the other side: a corner at 10.3 shown with offset 5.4 lands at 15.7, so
    // nearest is 16 and other is 15.
    const float other = nearest < at ? nearest + 1.0f : nearest - 1.0f;
    // At zoom 1 the window shows world pixels -offset to size - offset.
    const auto inside = [&](float landing) {
        const float shifted = landing - corner;
        return !limited || (-shifted >= low && size - shifted <= high);
    };
    // The nearest pixel also wins when neither fits, as when the limits are narrower than the
    // view.
    if (inside(nearest) || !inside(other))
        return nearest - corner;
    return other - corner;
}

bool Camera2D::viewTransform(ViewTransform& view) const
{
    // The view is left unwritten here, so callers must check the result before using it.
    if (atRest)
        return false;
    view.xx = xx;
    view.xy = xy;
    view.yx = yx;
    view.yy = yy;
    view.offset = offset;
    return true;
}

} // namespace plenko
