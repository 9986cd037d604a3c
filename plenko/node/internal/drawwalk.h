#pragma once

namespace plenko {

class Node;

/// The frame's walk over a tree of nodes, in a loop rather than by recursion,
/// so a tree of any depth draws with a stack of constant size.
///
/// A node whose draw() is the engine's own (the node is exactly a Node,
/// Scene, Sprite, Button, Text or DrawNode) is drawn in the walk itself: its
/// own content, its actions, then its children, with the quads batched
/// across nodes. Any other node's draw() may be a game's, drawing with GL
/// directly: the waiting quads are drawn first and its draw() is called;
/// when that calls the engine's draw() (Node::draw), the node's subtree is
/// walked in the same way and what it batched is drawn before control goes
/// back to the game's code. Main thread only.
class DrawWalk {
public:
    /// Draws root and its subtree as above, then what waits in the batch.
    static void drawTree(Node* root);
    /// Draws parent's children and their subtrees (not what waits).
    static void drawChildren(Node* parent);

    /// True when node's draw() is one of the engine's.
    static bool knowsDraw(const Node* node);
};

} // namespace plenko
