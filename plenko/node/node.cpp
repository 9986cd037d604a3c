#include "plenko/node/node.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "plenko/action/action.h"
#include "plenko/action/actionmgr.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/internal/classname.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/log.h"
#include "plenko/base/math.h"
#include "plenko/base/scheduler.h"
#include "plenko/node/internal/childrelease.h"
#include "plenko/node/internal/drawwalk.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/sinecosine.h"
#include "plenko/render/internal/renderer.h"

namespace plenko {

namespace {

// Turns v counterclockwise by the angle whose sine and cosine are given.
Vec2 rotated(const Vec2& v, float s, float c)
{
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The box around content's corners mapped the way drawing maps a node's
// vertices (ScreenTransform): turned, then scaled along the axes, then
// placed. The same expressions in the same order, so the box matches the
// drawn quad to the bit.
Rect boxAround(const Rect& content, const Vec2& position, float rotation, const Vec2& scale)
{
    float s;
    float c;
    sineAndCosine(rotation, s, c);
    const Vec2 corners[4] = {
        Vec2(content.getMinX(), content.getMinY()),
        Vec2(content.getMaxX(), content.getMinY()),
        Vec2(content.getMaxX(), content.getMaxY()),
        Vec2(content.getMinX(), content.getMaxY()),
    };
    Vec2 low;
    Vec2 high;
    for (int i = 0; i < 4; ++i) {
        const Vec2 turned = rotated(corners[i], s, c);
        const Vec2 corner(turned.x * scale.x + position.x, turned.y * scale.y + position.y);
        if (i == 0) {
            low = corner;
            high = corner;
            continue;
        }
        low = Vec2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = Vec2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    return Rect(low, high - low);
}

} // namespace

Node::Node()
    : visible(true), keptOutOfCamera(false), position(0.0f, 0.0f), scale(1.0f, 1.0f), order(0), tag(0), name("unnamed"),
      parent(nullptr), parentEntries(0), reportedSecondParent(false),
      scheduler(Director::getInstance()->getScheduler()), anchorPoint(0.5f, 0.5f), opacity(1.0f), rotation(0.0f),
      actionMgr(RefPtr<ActionMgr>::adopt(new ActionMgr)),
      eventDispatcher(Director::getInstance()->getEventDispatcher()), childHoles(0), childPasses(0), slotInParent(0),
      engineGeneration(EngineLifetime::generation())
{
}

Node::~Node()
{
    // A node that outlives its engine's scheduler and dispatcher (one the
    // game still held when the engine ended) has nothing to sign off from.
    const bool frameServices = EngineLifetime::hasFrameServices(engineGeneration);
    // The per-frame list holds no reference; a node destroyed while still on
    // it would be called after it is gone.
    if (scheduler && frameServices)
        scheduler->removeSchedulerPerFrame(this);
    // Listeners hold no reference to their node either; one left registered
    // would hand the freed node to its handlers.
    if (eventDispatcher && frameServices)
        eventDispatcher->removeEventListenersOf(this);
    actionMgr.reset();
    // A child that outlives this node (held elsewhere) must not keep a
    // pointer to it: removeFromParent and getParent would reach freed memory.
    for (const RefPtr<Node>& child : children) {
        if (child && child->parent == this)
            child->parent = nullptr;
    }
    removeAllChildren(true);
}

Node* Node::create()
{
    Node* node = new Node;
    node->autorelease();
    return node;
}

void Node::update()
{
}

void Node::draw()
{
    DrawWalk::drawTree(this);
}

bool Node::drawContent(const GlobalTransform&)
{
    return true;
}

bool Node::stepActionsForDraw()
{
    if (DrawWalk::isStill())
        return visible;
    // An action's step may run a game's function, which may use GL.
    const int actions = actionMgr->getActionCount();
    Renderer* renderer = Renderer::current();
    if (renderer) {
        renderer->countVisit(actions);
        if (actions != 0)
            renderer->closeState();
    }
    actionMgr->update();
    return visible;
}

void Node::stepAndDrawChildren()
{
    if (stepActionsForDraw())
        DrawWalk::drawChildren(this, DrawWalk::transformOf(this));
}

void Node::addChild(Node* child)
{
    addChild(child, 0);
}

void Node::addChild(Node* child, int order)
{
    if (child->parentEntries > 0 && child->parent != this && !child->reportedSecondParent) {
        child->reportedSecondParent = true;
        logAt(LogLevel::Warning,
              "%s added to a second parent: it stays a child of the first one too; call removeChild() on the first "
              "parent before adding it to another",
              readableClassName(typeid(*child)).c_str());
    }
    ++child->parentEntries;
    RefPtr<Node> held(child);
    child->parent = this;
    child->order = order;
    // Children stay sorted by their order, equal orders in insertion order;
    // holes take no part. It goes in front of the run of later children with
    // a greater order, so the usual case (order not below the last child's)
    // is a plain append, after any holes a running pass has left.
    std::size_t at = children.size();
    for (std::size_t before = at; before > 0; --before) {
        const Node* sibling = children[before - 1].get();
        if (!sibling)
            continue;
        if (sibling->order <= order)
            break;
        at = before - 1;
    }
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), std::move(held));
    for (std::size_t i = at; i < children.size(); ++i) {
        if (children[i])
            children[i]->slotInParent = i;
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    const std::size_t at = findChildEntry(child);
    if (at == kNoEntry)
        return;
    // Out of the list before the release, so the child's destructor sees a
    // whole list; the entry becomes a hole and nothing after it moves.
    RefPtr<Node> removed = std::move(children[at]);
    ++childHoles;
    --child->parentEntries;
    closeChildHolesIfDue();
    if (!cleanup)
        removed.detach();
    else if (childPasses != 0)
        // A pass is walking this list, so the child may be the node being
        // drawn right now (taken out by its own action or draw): it lives
        // on until the frame's end.
        removed.detach()->autorelease();
}

void Node::removeAllChildren(bool cleanup)
{
    // Released from a detached list: a child's destructor must not see a
    // half-emptied vector of this node.
    std::vector<RefPtr<Node>> dropped;
    dropped.swap(children);
    childHoles = 0;
    for (RefPtr<Node>& child : dropped) {
        if (!child)
            continue;
        --child->parentEntries;
        if (!cleanup)
            child.detach();
    }
    if (cleanup)
        ChildRelease::release(dropped);
}

void Node::removeFromParent()
{
    removeFromParent(true);
}

void Node::removeFromParent(bool cleanup)
{
    // With no entry left anywhere the back pointer may name a parent that
    // is gone.
    if (!parent || parentEntries == 0)
        return;
    // Held until this function is done with the node, so a cleanup that
    // drops the last reference destroys it only on the way out.
    RefPtr<Node> self(this);
    parent->removeChild(this, cleanup);
    if (parentEntries == 0)
        parent = nullptr;
}

std::size_t Node::findChildEntry(const Node* child) const
{
    if (child->parentEntries == 0)
        return kNoEntry;
    // A node in one list only knows its place. Its slot may also be stale
    // (from another parent, before a removal there), so it is trusted only
    // where this list holds it.
    const std::size_t slot = child->slotInParent;
    if (child->parentEntries == 1 && slot < children.size() && children[slot] == child)
        return slot;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child)
            return i;
    }
    return kNoEntry;
}

void Node::closeChildHolesIfDue()
{
    // A pass walks the list by index: nothing may move under it.
    if (childPasses != 0)
        return;
    while (!children.empty() && !children.back()) {
        children.pop_back();
        --childHoles;
    }
    // Each compaction moves at most as many entries as the removals since
    // the last one made holes, so a removal costs constant time on average.
    if (2 * childHoles > children.size())
        closeChildHoles();
}

void Node::closeChildHoles() const
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i])
            continue;
        if (i != kept) {
            // Swapping holders changes no count (assignment would check and
            // release).
            children[kept].swap(children[i]);
            children[kept]->slotInParent = kept;
        }
        ++kept;
    }
    children.resize(kept);
    childHoles = 0;
}

Node* Node::liveChildAt(std::size_t index) const
{
    for (const RefPtr<Node>& child : children) {
        if (child && index-- == 0)
            return child.get();
    }
    throw std::out_of_range("Node::getChildAt: no child at that index");
}

void Node::setParent(Node* newParent)
{
    newParent->addChild(this);
}

Node* Node::getParent() const
{
    return parent;
}

int Node::getChildCount() const
{
    return static_cast<int>(children.size() - childHoles);
}

Node* Node::getChildAt(int index) const
{
    if (childHoles != 0) {
        // A running pass reads by index: the holes must stay until it ends.
        if (childPasses != 0)
            return liveChildAt(static_cast<std::size_t>(index));
        closeChildHoles();
    }
    return children.at(static_cast<std::size_t>(index)).get();
}

void Node::runAction(Action* action)
{
    if (!action)
        return;
    action->setTarget(this);
    actionMgr->addAction(RefPtr<Action>(action));
}

ActionMgr* Node::getActionMgr() const
{
    return actionMgr.get();
}

void Node::addScheduleUpdate()
{
    scheduler->addSchedulerPerFrame(this);
}

void Node::removeScheduleUpdate()
{
    scheduler->removeSchedulerPerFrame(this);
}

Vec2 Node::getGlobalPosition()
{
    Vec2 globalPosition;
    float globalRotation;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, globalRotation, globalScale);
    return globalPosition;
}

float Node::getGlobalRotation()
{
    Vec2 globalPosition;
    float globalRotation;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, globalRotation, globalScale);
    return globalRotation;
}

Vec2 Node::getGlobalScale()
{
    Vec2 globalPosition;
    float globalRotation;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, globalRotation, globalScale);
    return globalScale;
}

void Node::getGlobalTransform(Vec2& globalPosition, float& globalRotation, Vec2& globalScale) const
{
    const GlobalTransform global = globalTransform();
    globalPosition = global.position;
    globalRotation = global.rotation;
    globalScale = global.scale;
}

GlobalTransform Node::asRoot() const
{
    GlobalTransform global;
    global.position = position;
    global.rotation = rotation;
    global.scale = scale;
    sineAndCosine(rotation, global.sine, global.cosine);
    return global;
}

GlobalTransform Node::placedUnder(const GlobalTransform& parentGlobal) const
{
    GlobalTransform global;
    global.position = parentGlobal.position + rotated(position, parentGlobal.sine, parentGlobal.cosine);
    global.rotation = parentGlobal.rotation + rotation;
    global.scale = parentGlobal.scale * scale;
    sineAndCosine(global.rotation, global.sine, global.cosine);
    return global;
}

GlobalTransform Node::globalTransform() const
{
    // Folded from the root down, in a loop, so a deep tree costs no stack.
    // The list of ancestors is kept for the thread's life and grows to the
    // deepest node once.
    thread_local std::vector<const Node*> ancestors;
    ancestors.clear();
    for (const Node* up = parent; up; up = up->parent)
        ancestors.push_back(up);
    if (ancestors.empty())
        return asRoot();
    GlobalTransform global = ancestors.back()->asRoot();
    ancestors.pop_back();
    for (auto down = ancestors.rbegin(); down != ancestors.rend(); ++down)
        global = (*down)->placedUnder(global);
    return placedUnder(global);
}

Vec2 Node::getGlobalPoint(const Vec2& local)
{
    // Only this node's own rotation turns the point: the parents' rotations
    // are already in its global position.
    return getGlobalPosition() + rotated(local, Math::sin(rotation), Math::cos(rotation));
}

Rect Node::getContentRect() const
{
    return Rect();
}

Vec2 Node::getContentSize() const
{
    const Rect content = getContentRect();
    return Vec2(content.width, content.height);
}

Rect Node::getBoundingBox() const
{
    return boxAround(getContentRect(), position, rotation, scale);
}

Rect Node::getGlobalBoundingBox() const
{
    Vec2 globalPosition;
    float globalRotation;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, globalRotation, globalScale);
    return boxAround(getContentRect(), globalPosition, globalRotation, globalScale);
}

const Vec2& Node::getPosition() const
{
    return position;
}
float Node::getPositionX() const
{
    return position.x;
}
float Node::getPositionY() const
{
    return position.y;
}
void Node::setPosition(const Vec2& p)
{
    position = p;
}
void Node::setPosition(float x, float y)
{
    position = Vec2(x, y);
}
void Node::setPositionX(float x)
{
    position.x = x;
}
void Node::setPositionY(float y)
{
    position.y = y;
}

const Vec2& Node::getScale() const
{
    return scale;
}
float Node::getScaleX() const
{
    return scale.x;
}
float Node::getScaleY() const
{
    return scale.y;
}
void Node::setScale(const Vec2& s)
{
    scale = s;
}
void Node::setScale(float s)
{
    scale = Vec2(s, s);
}
void Node::setScale(float x, float y)
{
    scale = Vec2(x, y);
}
void Node::setScaleX(float x)
{
    scale.x = x;
}
void Node::setScaleY(float y)
{
    scale.y = y;
}

float Node::getRotation() const
{
    return rotation;
}
void Node::setRotation(float degrees)
{
    rotation = degrees;
}

const Vec2& Node::getAnchorPoint() const
{
    return anchorPoint;
}
void Node::setAnchorPoint(const Vec2& anchor)
{
    anchorPoint = anchor;
}

float Node::getOpacity() const
{
    return opacity;
}
void Node::setOpacity(float value)
{
    opacity = value;
}

const BlendMode& Node::getBlendMode() const
{
    return blendMode;
}

void Node::setBlendMode(const BlendMode& mode)
{
    blendMode = mode;
}

void Node::setBlendModeWithChildren(const BlendMode& mode)
{
    blendMode = mode;
    for (const RefPtr<Node>& child : children) {
        if (child)
            child->setBlendModeWithChildren(mode);
    }
}

bool Node::getVisible() const
{
    return visible;
}
bool Node::isVisible() const
{
    return getVisible();
}
void Node::setVisible(bool value)
{
    visible = value;
}

bool Node::isKeptOutOfCamera() const
{
    return keptOutOfCamera;
}

void Node::setKeptOutOfCamera(bool keptOut)
{
    keptOutOfCamera = keptOut;
}

int Node::getDrawOrder() const
{
    return order;
}

int Node::getTag() const
{
    return tag;
}
void Node::setTag(int value)
{
    tag = value;
}

const char* Node::getName() const
{
    return name.c_str();
}
void Node::setName(const std::string& value)
{
    name = value;
}

} // namespace plenko
