#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Action;
class ActionMgr;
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
    Node();
    ~Node() override;

    /// new Node, autoreleased.
    static Node* create();

    /// Called once per frame while on the scheduler's per-frame list.
    void update() override;
    /// Steps this node's actions, then (if visible) draws the children in
    /// order.
    ///
    /// Overriding draw() to draw with OpenGL yourself: call Node::draw()
    /// from it so the actions and children go on. On entry you may assume
    /// that the window's GL context is current and the viewport covers the
    /// whole window; and, unless a custom draw before yours in the same
    /// frame changed them, that the projection and model-view matrices are
    /// the identity (the window pixel (x, y), origin bottom-left, is the
    /// device point (x * 2 / W - 1, y * 2 / H - 1) for a window of W x H
    /// pixels), GL_TEXTURE_2D is enabled, and blending and the alpha test
    /// are off. Set anything else you rely on (the bound texture, the
    /// texture environment, the blend function, the current colour, ...).
    ///
    /// You may leave behind any of the state engine nodes draw with: the
    /// matrices and the matrix mode, GL_TEXTURE_2D, the bound texture, the
    /// texture environment mode, blending and its function, the alpha test
    /// and its function, the current colour, the clear colour. Every
    /// sprite, label and DrawNode sets all of these itself, so nothing you
    /// leave there changes how they look. Restore anything else you change:
    /// the viewport, the scissor, depth and stencil tests, face culling, the
    /// polygon mode, the colour mask, lighting, fog, the texture matrix,
    /// client arrays, buffer bindings and the shader program.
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
    /// rest of the pass as it was: every other child is still drawn once.
    void removeChild(Node* child, bool cleanup);
    /// Empties the list; cleanup releases every child in list order,
    /// otherwise each reference passes to the caller.
    void removeAllChildren(bool cleanup);
    /// parent->addChild(this).
    void setParent(Node* parent);
    Node* getParent() const;
    /// The number of children (entries, counting a child added twice twice).
    int getChildCount() const;
    /// The i-th child in drawing order, 0 to getChildCount() - 1; any other
    /// index throws std::out_of_range.
    Node* getChildAt(int index) const;

    /// Targets, retains and hands the action to this node's manager; a null
    /// action is ignored.
    void runAction(Action* action);
    ActionMgr* getActionMgr() const;
    void addScheduleUpdate();
    void removeScheduleUpdate();

    /// Position in window pixels once every parent's position, rotation and
    /// scale is applied (one view of getGlobalTransform).
    Vec2 getGlobalPosition();
    /// Rotation in degrees: the parents' rotations plus this node's.
    float getGlobalRotation();
    /// Scale: the parents' scales times this node's.
    Vec2 getGlobalScale();
    Vec2 getGlobalPoint(const Vec2& local);

    const Vec2& getPosition() const;
    float getPositionX() const;
    float getPositionY() const;
    void setPosition(const Vec2& position);
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    const Vec2& getScale() const;
    float getScaleX() const;
    float getScaleY() const;
    void setScale(const Vec2& scale);
    void setScale(float scale);
    void setScale(float x, float y);
    void setScaleX(float x);
    void setScaleY(float y);
    float getRotation() const;
    void setRotation(float degrees);
    const Vec2& getAnchorPoint() const;
    void setAnchorPoint(const Vec2& anchor);
    float getOpacity() const;
    void setOpacity(float opacity);
    bool getVisible() const;
    bool isVisible() const;
    void setVisible(bool visible);
    int getTag() const;
    void setTag(int tag);
    const char* getName() const;
    void setName(const std::string& name);

protected:
    /// The body of draw(): steps this node's actions, then (if visible) draws
    /// the children in order. Engine nodes that draw something of their own
    /// call it after their own quads.
    void stepAndDrawChildren();

    /// The three global values at once, in one walk up the parents; the
    /// global getters are views of it, so drawing (which needs all three
    /// every frame) and game logic see the same values to the bit.
    void getGlobalTransform(Vec2& globalPosition, float& globalRotation, Vec2& globalScale);

    bool visible;
    Vec2 position;
    Vec2 scale;
    int order;
    int tag;
    std::string name;
    Node* parent;
    // Entries in parents' child lists that hold this node, so that a second
    // parent is told from a re-add after removal; the warning comes once.
    int parentEntries;
    bool reportedSecondParent;
    Scheduler* scheduler;
    Vec2 anchorPoint;
    float opacity;
    float rotation;
    RefPtr<ActionMgr> actionMgr;
    EventDispatcher* eventDispatcher;

private:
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
};

} // namespace plenko
