#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace plenko {

class Node;

// What a replay compares frame by frame: the running scene's tree, node by
// node in tree order (a node, then its children in drawing order). A node's
// own hash covers its class, its depth in the tree, position, rotation,
// scale, opacity, visibility, its texture's file and region (a sprite's),
// its string (a label's), its particles' count and state (an
// emitter's) and its camera's centre, zoom and rotation (a scene's, once
// moved from where it starts): what a game's logic changes, not GL names or
// addresses, so one run matches another on any machine. Internal.
class SceneHash {
public:
    // Hashes the tree under root (nothing for null).
    explicit SceneHash(Node* root);

    // The frame's hash: all the nodes' hashes in order.
    std::uint64_t total() const { return _total; }
    // One hash per node, in tree order.
    const std::vector<std::uint64_t>& nodes() const { return _nodes; }
    // Names the node at index, for a person reading a report:
    // "Sprite at /1/0" (its class and the child indices from the root; the
    // last 32 of them and the depth past that depth).
    std::string describe(std::size_t index) const;

    // The 16 lower-case hex digits recordings write a hash as.
    static std::string hex(std::uint64_t hash);

private:
    // Where a node sits, kept small so a deep tree costs memory in its node
    // count only: the path is spelled out by describe().
    struct Place {
        const std::type_info* type;
        std::size_t parent; // index in _places; the root's own
        int index;          // among its parent's children
    };

    std::uint64_t hashNode(Node* node, int depth) const;

    std::uint64_t _total;
    std::vector<std::uint64_t> _nodes;
    std::vector<Place> _places;
};

} // namespace plenko
