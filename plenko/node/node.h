#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"
#include "plenko/render/blendmode.h"

namespace plenko {

class Action;
class ActionMgr;
struct GlobalTransform;
class EventDispatcher;
class Scheduler;

/// Element of the scene graph: position (pixels, relative to the parent,
/// origin bottom-left, y up), scale, rotation (degrees, counterclockwise),
/// anchor point, opacity, visibility, children and an action manager.
/// Children are retained; the parent pointer is a plain back pointer.
/// Destroying a node takes every listener bound to it off the event
/// dispatcher.
/// Needs Director::init to have run (it takes the director's scheduler and
/// event dispatcher). Main thread only.
class PLENKO_API Node : public Ref {
public:
    /// Position (0, 0), scale 1, no rotation, anchor (0.5, 0.5), opacity 1,
    /// visible, tag 0, name "unnamed", no parent. Count 1, owned by the caller;
    /// create() is the autoreleased form.
    Node();
    /// Takes the node off the scheduler's per-frame list and its listeners off
    /// the event dispatcher, stops its actions and releases its children.
    ~Node() override;

    /// new Node, autoreleased.
    static Node* create();

    /// Called once per frame while on the scheduler's per-frame list.
    void update() override;
    /// Steps this node's actions, then (if visible) draws the children in
    /// order.
    ///
    /// A class that does not override draw() (whatever it derives from:
    /// Node, Scene, Sprite, Text, Button, DrawNode) is drawn by the engine's
    /// walk itself, batched with everything around it, and so are the nodes
    /// under it.
    ///
    /// Overriding draw() to draw with OpenGL yourself: call Node::draw()
    /// from it so the actions and children go on. The one rule is that the
    /// renderer draws everything waiting before your draw() is called and
    /// puts its own state back after it returns, so what you draw lands in
    /// order and cannot change how the engine's nodes look. On entry the
    /// window's GL context is current, the viewport covers the game's part
    /// of the window, the projection and model-view matrices are the
    /// identity (the window pixel (x, y), origin bottom-left, is the device
    /// point (x * 2 / W - 1, y * 2 / H - 1) for a design of W x H pixels),
    /// GL_TEXTURE_2D is enabled, and blending and the alpha test are off.
    /// Set anything else you rely on (the bound texture, the texture
    /// environment, the blend function, the current colour, ...).
    ///
    /// You may leave behind any of the state engine nodes draw with: the
    /// matrices and the matrix mode, GL_TEXTURE_2D, the bound texture, the
    /// texture environment mode, blending and its function, the alpha test
    /// and its function, the current colour, the clear colour. Restore
    /// anything else you change: the viewport, the scissor, depth and
    /// stencil tests, face culling, the polygon mode, the colour mask,
    /// lighting, fog, the texture matrix, client arrays, buffer bindings and
    /// the shader program. examples/custom-draw shows such a node.
    virtual void draw();

    /// Appends and retains child and sets its parent. A child that is still
    /// in another parent stays there as well (drawn by both); the first time
    /// that happens to a node, one warning line names its class.
    void addChild(Node* child);
    /// The same; the integer is a drawing order: children are kept sorted by
    /// it (stable, so equal values keep insertion order).
    void addChild(Node* child, int order);
    /// Removes the first occurrence; cleanup releases it, otherwise the
    /// parent's reference passes to the caller. Takes constant time for a
    /// node that is in one list only (the usual case), whatever the number
    /// of its siblings; a node with several entries, here or in other
    /// parents, is looked for. Removed during a draw pass, it leaves the
    /// rest of the pass as it was: every other child is still drawn once;
    /// a cleanup release then waits for the frame's end (the autorelease
    /// pool), so a node may take itself out from its own draw or actions.
    void removeChild(Node* child, bool cleanup);
    /// Empties the list; cleanup releases every child in list order,
    /// otherwise each reference passes to the caller.
    void removeAllChildren(bool cleanup);
    /// removeFromParent(true): the parent lets go of this node, which is
    /// destroyed unless someone else holds it.
    void removeFromParent();
    /// Takes this node out of its parent's list (getParent()) as
    /// removeChild(this, cleanup) would, with the same safety during a draw
    /// pass and from the node's own callbacks, actions and update(); when
    /// the node is then in no list at all, getParent() becomes null. If
    /// cleanup releases the last reference, the node is destroyed as this
    /// call returns: touch nothing of it afterwards. A node with no parent,
    /// or one already taken out of every list, is left as it is.
    void removeFromParent(bool cleanup);
    /// parent->addChild(this).
    void setParent(Node* parent);
    /// The node this one was added to, or null; not retained.
    Node* getParent() const;
    /// The number of children (entries, counting a child added twice twice).
    int getChildCount() const;
    /// The i-th child in drawing order, 0 to getChildCount() - 1; any other
    /// index throws std::out_of_range.
    Node* getChildAt(int index) const;

    /// Targets, retains and hands the action to this node's manager; a null
    /// action is ignored.
    void runAction(Action* action);
    /// The node's running actions; owned by the node, not retained for the
    /// caller.
    ActionMgr* getActionMgr() const;
    /// Puts the node on the scheduler's per-frame list: update() is then called
    /// once per frame, before input and drawing. The node is taken off when
    /// destroyed.
    void addScheduleUpdate();
    /// Takes the node off the per-frame list, if it is on it.
    void removeScheduleUpdate();

    /// Position in window pixels once every parent's position, rotation and
    /// scale is applied (one view of getGlobalTransform).
    Vec2 getGlobalPosition();
    /// Rotation in degrees: the parents' rotations plus this node's.
    float getGlobalRotation();
    /// Scale: the parents' scales times this node's.
    Vec2 getGlobalScale();
    /// A point of this node's space (pixels from its position) in window
    /// pixels: turned by the node's own rotation and added to its global
    /// position; no scale is applied.
    Vec2 getGlobalPoint(const Vec2& local);

    /// The node's content in its own pixels, before rotation and scale, with
    /// the node's position at (0, 0): a sprite's picture or a label's line
    /// placed by the anchor point, a button's normal picture, the shapes of a
    /// DrawNode. A plain node has none: Rect() (0 x 0 at its position).
    /// Override it in a node that draws something of its own to give it a
    /// bounding box. Needs no GL context and uploads nothing.
    virtual Rect getContentRect() const;
    /// The size in pixels of what the node shows of its own, before scale
    /// and rotation: a sprite's picture, a button's normal picture, the box
    /// around a DrawNode's shapes, a label's laid-out line. Every node kind
    /// answers it under this one name; by default it is the size of
    /// getContentRect(), so (0, 0) for a plain node. Needs no GL context
    /// and uploads nothing.
    virtual Vec2 getContentSize() const;
    /// The axis-aligned box, in the parent's space (pixels from the parent's
    /// position), around the content rectangle's corners once turned by this
    /// node's rotation, scaled along the parent's axes and placed at its
    /// position; a node without content gives a 0 x 0 box at its position.
    /// Children are not included. Under a parent that is neither turned nor
    /// scaled it is the same box as getGlobalBoundingBox() less the parent's
    /// global position.
    Rect getBoundingBox() const;
    /// The same box in window pixels (origin bottom-left), with every
    /// parent's position, rotation and scale applied exactly as drawing
    /// applies them, so everything the node draws of its own lies inside it.
    Rect getGlobalBoundingBox() const;

    ///@{
    /// Position in pixels in the parent's space (origin bottom-left, y up),
    /// where the node's anchor point sits; (0, 0) by default. Read or set
    /// whole or one axis at a time.
    const Vec2& getPosition() const;
    float getPositionX() const;
    float getPositionY() const;
    void setPosition(const Vec2& position);
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    ///@}
    ///@{
    /// Scale factors along x and y, 1 by default. Set both at once (one
    /// value for both, or one each) or one axis.
    const Vec2& getScale() const;
    float getScaleX() const;
    float getScaleY() const;
    void setScale(const Vec2& scale);
    void setScale(float scale);
    void setScale(float x, float y);
    void setScaleX(float x);
    void setScaleY(float y);
    ///@}
    ///@{
    /// Rotation in degrees, counterclockwise, about the node's position; 0
    /// by default. Any value, not wrapped.
    float getRotation() const;
    void setRotation(float degrees);
    ///@}
    ///@{
    /// The point of the node's picture that sits on its position, as
    /// fractions of the picture's size: (0, 0) bottom-left, (0.5, 0.5) the
    /// centre (the default), (1, 1) top-right.
    const Vec2& getAnchorPoint() const;
    void setAnchorPoint(const Vec2& anchor);
    ///@}
    ///@{
    /// Opacity from 0 (invisible) to 1 (opaque, the default), applied to the
    /// node's own picture, text or shapes; children keep their own.
    float getOpacity() const;
    void setOpacity(float opacity);
    ///@}
    ///@{
    /// How the node's own picture, text or shapes meet what is under them
    /// (BlendMode::Normal by default; a plain node draws nothing of its
    /// own). Children keep their own, as with opacity: to have a subtree
    /// drawn in one mode, set it with setBlendModeWithChildren, which sets
    /// it on the node and on every node under it now (children added later
    /// keep theirs).
    const BlendMode& getBlendMode() const;
    void setBlendMode(const BlendMode& mode);
    void setBlendModeWithChildren(const BlendMode& mode);
    ///@}
    ///@{
    /// Whether the node is drawn, true by default. A hidden node draws
    /// neither itself nor its children. getVisible() is the engine's own
    /// name; isVisible() is an alias of it with the same result, for
    /// callers that read a bool getter as a question.
    bool getVisible() const;
    bool isVisible() const;
    void setVisible(bool visible);
    ///@}
    ///@{
    /// Whether the node and everything under it belong to the screen rather
    /// than the world (a HUD's score and buttons): kept out of the scene's
    /// camera, they are drawn and hit-tested in window pixels wherever the
    /// camera looks. False by default; a node under one kept out is kept out
    /// whatever its own flag.
    bool isKeptOutOfCamera() const;
    void setKeptOutOfCamera(bool keptOut);
    ///@}
    ///@{
    /// A number of the game's own choosing (0 by default); the engine only
    /// shows it (Director::dumpScene).
    int getTag() const;
    void setTag(int tag);
    ///@}
    ///@{
    /// A name of the game's own choosing ("unnamed" by default); the engine
    /// only shows it (Director::dumpScene). The pointer stays valid until
    /// the next setName.
    const char* getName() const;
    void setName(const std::string& name);
    ///@}

    /// The drawing order the node was added with (addChild's integer; 0 for
    /// addChild(child)).
    int getDrawOrder() const;

protected:
    /// The body of draw() after the node's own drawing: steps this node's
    /// actions, then (if visible) draws the children in order.
    void stepAndDrawChildren();

    /// The three global values at once, in one walk up the parents; the
    /// global getters are views of it. The draw walk composes the same
    /// values step by step on its way down, so drawing and game logic see
    /// the same values to the bit.
    void getGlobalTransform(Vec2& globalPosition, float& globalRotation, Vec2& globalScale) const;

    /// Whether the node and its children are drawn.
    bool visible;
    /// Whether the node and its children are drawn without the camera.
    bool keptOutOfCamera;
    /// Position in pixels in the parent's space.
    Vec2 position;
    /// Scale factors on x and y.
    Vec2 scale;
    /// The drawing order given to addChild.
    int order;
    /// The game's own number for the node.
    int tag;
    /// The game's own name for the node.
    std::string name;
    /// The node this one was added to (not retained), or null.
    Node* parent;
    /// Entries in parents' child lists that hold this node, so that a second
    /// parent is told from a re-add after removal.
    int parentEntries;
    /// Whether the second-parent warning was written for this node (it comes
    /// once).
    bool reportedSecondParent;
    /// The director's scheduler when the node was made (not retained).
    Scheduler* scheduler;
    /// The point of the node's picture that sits on its position, as fractions
    /// of its size.
    Vec2 anchorPoint;
    /// 0 (invisible) to 1 (opaque).
    float opacity;
    /// How the node's own drawing blends.
    BlendMode blendMode;
    /// Degrees, counterclockwise.
    float rotation;
    /// The node's running actions.
    RefPtr<ActionMgr> actionMgr;
    /// The director's event dispatcher when the node was made (not retained).
    EventDispatcher* eventDispatcher;

private:
    friend class DrawWalk;

    /// What the node itself shows in a frame, placed by `global` (its own
    /// global transform, handed down the walk), drawn before its actions
    /// step and its children are drawn: nothing for a plain node. False
    /// skips the node whole (neither its actions nor its children). The
    /// engine's node classes each describe what theirs draws to the
    /// renderer.
    virtual bool drawContent(const GlobalTransform& global);
    /// This node's transform under a parent whose global transform is
    /// `parent`: the one step of getGlobalTransform's fold.
    GlobalTransform placedUnder(const GlobalTransform& parent) const;
    /// This node's own values as the top of a fold (a node with no parent).
    GlobalTransform asRoot() const;
    /// The whole fold from the root, in one walk up the parents.
    GlobalTransform globalTransform() const;
    /// Steps the actions before the children are drawn; whether the node is
    /// visible then (an action may have hidden it).
    bool stepActionsForDraw();

    /// Where child's entry is in children (its first one when it has several),
    /// or kNoEntry.
    std::size_t findChildEntry(const Node* child) const;
    /// Closes the holes outside a draw pass: those at the end at once, the
    /// rest once they are more than half the list.
    void closeChildHolesIfDue();
    /// Moves the children down over every hole, in order.
    void closeChildHoles() const;
    /// The index-th child counting live entries only (during a draw pass,
    /// when the holes cannot be closed).
    Node* liveChildAt(std::size_t index) const;

    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    // The children in drawing order. A removal empties its entry (a hole)
    // instead of moving the later ones down or searching for it, so it costs
    // the same in a list of any length and a draw pass walking the list by
    // index skips nothing. Holes are closed where no caller sees them: at the
    // end of the outermost pass, when more than half the list is holes, and
    // before getChildAt reads by index. Nothing outside these functions ever
    // sees one.
    mutable std::vector<RefPtr<Node>> children;
    mutable std::size_t childHoles;
    // Draw passes walking children right now (a pass may start another).
    int childPasses;
    // This node's index in the list of the parent that placed or moved it
    // last; trusted only when it has exactly one entry and that list holds
    // it there.
    std::size_t slotInParent;
    // The engine the node was made in: its scheduler and dispatcher are the
    // ones cached above.
    unsigned int engineGeneration;
};

} // namespace plenko
