#pragma once

#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Node;
struct ViewTransform;

/// A scene's view onto its world (Scene::getCamera()): the world point shown
/// at the window's centre, a zoom and a rotation. World pixels are the
/// pixels nodes are placed in (origin bottom-left, y up); window pixels are
/// the game's design pixels. At rest (centred on the middle of the window,
/// zoom 1, no rotation) the camera changes nothing: the window shows world
/// pixels one to one.
///
/// Every node of the scene is drawn through it except those kept out of it
/// (Node::setKeptOutOfCamera: a HUD). Pointer positions handed to listeners
/// stay window pixels; screenToWorld gives the world point under one, and
/// buttons in the world hit-test through it by themselves.
///
/// Following and limits are applied once a frame, just before the scene is
/// drawn (after the updates and the input, before the actions step), by the
/// fixed step of 1/60 s, so a replay moves the camera as the recording did.
/// Main thread only.
class PLENKO_API Camera2D : public Ref {
public:
    /// A camera at rest for a window of viewSize pixels; count 1, owned by
    /// the caller. Scenes make their own; create() is the autoreleased form.
    explicit Camera2D(const Vec2& viewSize);
    ~Camera2D() override;
    /// new Camera2D, autoreleased.
    static Camera2D* create(const Vec2& viewSize);

    ///@{
    /// The world point shown at the window's centre (world pixels); half the
    /// view size at rest. With limits set, a centre outside them is held
    /// back at once (see setLimits).
    const Vec2& getCentre() const;
    void setCentre(const Vec2& centre);
    void setCentre(float x, float y);
    ///@}
    ///@{
    /// Window pixels per world pixel, 1 by default: 2 shows the world twice
    /// as large. A zoom that is not a positive finite number is ignored.
    float getZoom() const;
    void setZoom(float zoom);
    ///@}
    ///@{
    /// Degrees, counterclockwise: the world is shown turned the other way
    /// about the window's centre. 0 by default.
    float getRotation() const;
    void setRotation(float degrees);
    ///@}

    /// Follows target (retained until stopFollowing, another follow or the
    /// camera's end): each frame, when the target's global position leaves
    /// a box of deadZone window pixels centred on the window, the centre
    /// moves just enough to bring it back, easing there with a time constant
    /// of smoothing seconds (0: at once). At zoom 1 without rotation the
    /// world is then shown shifted by less than half a pixel so that the
    /// bottom-left corner of the target's bounding box lands on a whole
    /// window pixel, while the centre itself moves by fractions: a followed
    /// sprite does not shimmer. Null stops following. Negative dead zone
    /// sides and smoothing count as 0.
    void follow(Node* target, const Vec2& deadZone = Vec2(), float smoothing = 0.0f);
    /// Leaves the centre where it is and follows nothing.
    void stopFollowing();
    /// The followed node, or null; not retained for the caller.
    Node* getFollowed() const;

    /// Keeps what the window shows inside `limits` (world pixels; the level's
    /// bounds): the centre is held back from every edge by half the view (at
    /// the zoom, and by the box around the turned view when rotated); along
    /// an axis where the limits are narrower than the view, the view is
    /// centred on them. Applied at once and after every change of centre,
    /// zoom or rotation. A rectangle with a side that is not positive clears
    /// them.
    void setLimits(const Rect& limits);
    /// Shows the world without limits (the default).
    void clearLimits();
    /// Whether limits are set.
    bool hasLimits() const;
    /// The limits set, or Rect() when there are none.
    const Rect& getLimits() const;

    /// Where a world point appears in the window (window pixels) as the
    /// camera shows it now, the follow's whole-pixel shift included.
    Vec2 worldToScreen(const Vec2& world) const;
    /// The world point shown at a window point: the inverse of
    /// worldToScreen.
    Vec2 screenToWorld(const Vec2& screen) const;

    /// The window's size in pixels the camera was made for.
    const Vec2& getViewSize() const;
    /// True while the camera shows world pixels one to one (at rest, or
    /// moved back there).
    bool isAtRest() const;

private:
    friend class Scene;
    friend class DrawWalk;
    PLENKO_TEST_ACCESS

    /// One frame's follow and limits, by the fixed step.
    void step();
    /// The centre moved to bring the followed node back into the dead zone,
    /// eased by the smoothing.
    Vec2 followedCentre(const Vec2& target) const;
    /// The centre held inside the limits.
    Vec2 limitedCentre(const Vec2& centre) const;
    /// Works the view out again from the centre, zoom, rotation and the
    /// followed node's place.
    void refreshView();
    /// The shift of less than a pixel that puts the followed node's corner
    /// on a whole window pixel without crossing the limits.
    float wholePixelShift(float corner, float shown, float size, float low, float high) const;
    /// The map the renderer applies to world nodes; false at rest.
    bool viewTransform(ViewTransform& view) const;

    Vec2 viewSize;
    Vec2 centre;
    float zoom;
    float rotation;
    RefPtr<Node> followed;
    Vec2 deadZone;
    float smoothing;
    Rect limits;
    bool limited;
    // The view: window = matrix * world + offset.
    float xx, xy, yx, yy;
    Vec2 offset;
    bool atRest;
};

} // namespace plenko
