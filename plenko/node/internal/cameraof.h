#pragma once

namespace plenko {

class Camera2D;
class Node;

// The camera a node is drawn and hit-tested through: its scene's, unless
// the node or a parent of it is kept out of the camera or the tree's root
// is not a scene (then null: window pixels).
Camera2D* cameraOf(const Node* node);

} // namespace plenko
