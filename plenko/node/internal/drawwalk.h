#pragma once

namespace plenko {

class Camera2D;
class Node;
struct GlobalTransform;
struct ViewTransform;

/// The frame's walk over a tree of nodes, in a loop rather than by recursion,
/// so a tree of any depth draws with a stack of constant size. Each parent's
/// global transform is handed down to its children on the way, so no node
/// walks up to the root to be placed.
///
/// A node whose class does not override draw() (its draw entry is
/// Node::draw, whatever its class) is drawn in the walk itself: its own
/// content, its actions, then its children, with the quads batched across
/// nodes. Any other node's draw() is a game's, which may draw with GL
/// directly: the renderer draws what waits and the node's draw() is
/// called, then the renderer puts its state back; when that draw() calls
/// the engine's (Node::draw), the node's subtree is walked in the same way
/// and what it batched is drawn before control goes back to the game's
/// code. The nodes of a scene are drawn through its camera (Camera2D)
/// unless kept out of it (Node::setKeptOutOfCamera). Main thread only.
class DrawWalk {
public:
    /// Draws root and its subtree as above, then what waits in the batch.
    static void drawTree(Node* root);
    /// drawTree without stepping any action: the tree's picture again, as
    /// a render texture takes it of a tree the scene's walk steps.
    static void drawTreeStill(Node* root);
    /// True while drawTreeStill draws.
    static bool isStill();
    /// Draws parent's children and their subtrees (not what waits), parent
    /// being placed by `global`.
    static void drawChildren(Node* parent, const GlobalTransform& global);
    /// The global transform of a node the walk is drawing: the one it
    /// handed down when the node's own draw() was called from the walk,
    /// otherwise folded from the root.
    static GlobalTransform transformOf(const Node* node);

    /// True when node's draw() is the engine's own (Node::draw).
    static bool knowsDraw(Node* node);
    /// The view the renderer draws a camera's world nodes through; false
    /// when the camera is at rest (nothing to apply).
    static bool viewOf(const Camera2D& camera, ViewTransform& view);
};

} // namespace plenko
