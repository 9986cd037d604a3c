#pragma once

namespace plenko {

class Node;

/// Keeps the batcher's waiting quads out of the way of code the engine does
/// not know: while such code runs, nothing waits.
///
/// The tree's walk hands a child whose draw() is the engine's own (the node
/// is exactly a Node, Scene, Sprite, Button, Text or DrawNode) a mark; any other
/// child's draw() may be a game's, drawing with GL directly, so the waiting
/// quads are drawn before it runs. An engine draw() takes the mark as it
/// starts; without one it was called by a game's code (an override calling
/// its base, or a direct call), and it draws what waits before it returns
/// there. The director draws what waits at the end of the scene.
/// Main thread only.
class DrawWalk {
public:
    /// Draws one child of the walk: the virtual draw(), marked or after a
    /// flush as above.
    static void drawChild(Node* child);

    /// Called first by every engine draw(): true when the walk called it.
    static bool enter()
    {
        const bool marked = s_marked;
        s_marked = false;
        return marked;
    }
    /// Called last by every engine draw() with what enter() returned.
    static void leave(bool fromWalk);

    /// True when node's draw() is one of the engine's.
    static bool knowsDraw(const Node* node);

private:
    static bool s_marked;
};

} // namespace plenko
