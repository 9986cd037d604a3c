#include "plenko/node/internal/drawwalk.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "plenko/node/button.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/internal/cameraof.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/viewtransform.h"

namespace plenko {

namespace {

// One node whose children are being drawn, its global transform, and the
// next child's index.
struct ChildPass {
    Node* parent;
    std::size_t next;
    GlobalTransform global;
    // Drawn through the camera (not kept out of it).
    bool inWorld;
};

// The passes of every walk under way, innermost last; a game's draw() called
// from a walk may start another walk above it. Kept for the thread's life so
// a frame allocates nothing once the deepest tree has been drawn.
thread_local std::vector<ChildPass> t_passes;

// The node whose own draw() the walk is calling, and the transform it
// handed down to it.
thread_local const Node* t_handedNode = nullptr;
thread_local GlobalTransform t_handedTransform;

// Set while a tree is drawn without stepping its actions.
thread_local bool t_still = false;
// The view of the camera the walk under way draws world nodes through, when
// that camera is not at rest.
thread_local ViewTransform t_view;
thread_local bool t_viewOn = false;

// Takes the view from the camera node is drawn through; whether it is drawn
// through one.
bool takeView(const Node* node)
{
    const Camera2D* camera = cameraOf(node);
    t_viewOn = camera && DrawWalk::viewOf(*camera, t_view);
    return camera != nullptr;
}

// World nodes are drawn through the view, the others in window pixels.
void placeIn(Renderer& renderer, bool inWorld)
{
    if (inWorld && t_viewOn)
        renderer.setView(t_view);
    else
        renderer.clearView();
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// The function a node's draw() call reaches: the entry in its class's
// table, read the way a virtual call reads it.
using DrawEntry = void (*)(Node*);

DrawEntry drawEntryOf(Node* node)
{
    return reinterpret_cast<DrawEntry>(node->*(&Node::draw));
}

DrawEntry nodeDrawEntry()
{
    static const DrawEntry entry = [] {
        Node plain;
        return drawEntryOf(&plain);
    }();
    return entry;
}
#endif

} // namespace

bool DrawWalk::knowsDraw(Node* node)
{
#if defined(__GNUC__) && !defined(__clang__)
    return drawEntryOf(node) == nodeDrawEntry();
#else
    // Without a way to read the draw entry, the exact class decides: a
    // game's subclass costs a flush before it.
    const std::type_info& type = typeid(*node);
    return type == typeid(Sprite) || type == typeid(Text) || type == typeid(Node) || type == typeid(Button) ||
           type == typeid(Scene) || type == typeid(DrawNode);
#endif
}

GlobalTransform DrawWalk::transformOf(const Node* node)
{
    if (node == t_handedNode)
        return t_handedTransform;
    return node->globalTransform();
}

void DrawWalk::drawTree(Node* root)
{
    Renderer* renderer = Renderer::current();
    if (!renderer)
        return;
    const GlobalTransform global = transformOf(root);
    placeIn(*renderer, takeView(root));
    if (root->drawContent(global) && root->stepActionsForDraw())
        drawChildren(root, global);
    renderer->flush();
    renderer->clearView();
}

bool DrawWalk::viewOf(const Camera2D& camera, ViewTransform& view)
{
    return camera.viewTransform(view);
}

void DrawWalk::drawTreeStill(Node* root)
{
    const bool outer = t_still;
    t_still = true;
    drawTree(root);
    t_still = outer;
}

bool DrawWalk::isStill()
{
    return t_still;
}

void DrawWalk::drawChildren(Node* top, const GlobalTransform& topGlobal)
{
    Renderer* renderer = Renderer::current();
    if (!renderer)
        return;
    // The child count is read at every step: a child added during the pass
    // is drawn in it, and a removal can never carry the index past the end.
    // Removals during a pass leave holes, so no later child moves past the
    // index unseen; the holes close when the node's outermost pass is over.
    // A node taken out during its own pass lives on until the frame's end
    // (removeChild autoreleases it), so the parents here stay valid.
    const std::size_t base = t_passes.size();
    ++top->childPasses;
    t_passes.push_back(ChildPass{top, 0, topGlobal, t_viewOn && cameraOf(top) != nullptr});
    while (t_passes.size() > base) {
        ChildPass& pass = t_passes.back();
        Node* parent = pass.parent;
        if (pass.next >= parent->children.size()) {
            t_passes.pop_back();
            if (--parent->childPasses == 0 && parent->childHoles != 0)
                parent->closeChildHoles();
            continue;
        }
        Node* child = parent->children[pass.next++].get();
        if (!child)
            continue;
        const GlobalTransform global = child->placedUnder(pass.global);
        if (!knowsDraw(child)) {
            renderer->beginOwnGL();
            const Node* outerNode = t_handedNode;
            const GlobalTransform outerTransform = t_handedTransform;
            t_handedNode = child;
            t_handedTransform = global;
            child->draw();
            t_handedNode = outerNode;
            t_handedTransform = outerTransform;
            renderer->endOwnGL();
            continue;
        }
        const bool inWorld = pass.inWorld && !child->keptOutOfCamera;
        placeIn(*renderer, inWorld);
        if (child->drawContent(global) && child->stepActionsForDraw()) {
            ++child->childPasses;
            t_passes.push_back(ChildPass{child, 0, global, inWorld});
        }
    }
}

} // namespace plenko
