#include "plenko/node/internal/drawwalk.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/internal/quadbatch.h"

namespace plenko {

namespace {

// One node whose children are being drawn, and the next child's index.
struct ChildPass {
    Node* parent;
    std::size_t next;
};

// The passes of every walk under way, innermost last; a game's draw() called
// from a walk may start another walk above it. Kept for the thread's life so
// a frame allocates nothing once the deepest tree has been drawn.
thread_local std::vector<ChildPass> t_passes;

} // namespace

// The exact class decides: a subclass of Sprite may override draw(), and one
// that does not costs no more than a flush before it.
bool DrawWalk::knowsDraw(const Node* node)
{
    const std::type_info& type = typeid(*node);
    return type == typeid(Sprite) || type == typeid(Text) || type == typeid(Node) || type == typeid(Button) ||
           type == typeid(Scene) || type == typeid(DrawNode);
}

void DrawWalk::drawTree(Node* root)
{
    if (root->drawContent())
        root->stepAndDrawChildren();
    QuadBatch::shared().flush();
}

void DrawWalk::drawChildren(Node* top)
{
    // The child count is read at every step: a child added during the pass
    // is drawn in it, and a removal can never carry the index past the end.
    // Removals during a pass leave holes, so no later child moves past the
    // index unseen; the holes close when the node's outermost pass is over.
    // A node taken out during its own pass lives on until the frame's end
    // (removeChild autoreleases it), so the parents here stay valid.
    const std::size_t base = t_passes.size();
    ++top->childPasses;
    t_passes.push_back(ChildPass{top, 0});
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
        if (!knowsDraw(child)) {
            QuadBatch::shared().flush();
            child->draw();
            continue;
        }
        if (child->drawContent() && child->stepActionsForDraw()) {
            ++child->childPasses;
            t_passes.push_back(ChildPass{child, 0});
        }
    }
}

} // namespace plenko
