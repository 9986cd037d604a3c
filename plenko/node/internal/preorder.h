#pragma once

#include <vector>

#include "plenko/node/node.h"

namespace plenko {

// Calls visit(node, depth, index) for root (depth 0, index 0) and every node
// under it, a node before its children, children in drawing order; index is
// the node's place among its parent's children. A loop with a list of its
// own rather than recursion, so a tree of any depth costs no stack. visit
// must not add or remove nodes. Internal.
template <typename Visit>
void visitPreorder(Node* root, Visit visit)
{
    struct Level {
        Node* node;
        int next;
    };
    std::vector<Level> levels;
    visit(root, 0, 0);
    levels.push_back(Level{root, 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.node->getChildCount()) {
            levels.pop_back();
            continue;
        }
        const int index = level.next++;
        Node* child = level.node->getChildAt(index);
        visit(child, static_cast<int>(levels.size()), index);
        levels.push_back(Level{child, 0});
    }
}

} // namespace plenko
