/*
 * Reduces a scene to one hash per node and one for the whole frame. The constructor walks the tree
 * through visit(), which gathers each node's state in a NodeBytes and appends its hash and
 * description at the same index; the total is then taken over the finished list.
 */
#include "plenko/base/internal/scenehash.h"

#include <xxhash.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "plenko/base/internal/classname.h"
#include "plenko/node/node.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/texture2d.h"

namespace plenko {

namespace {

// The bytes a node's hash is taken over: numbers by their bits (a replay
// that drifts by the last bit of a float is a replay that differs), strings
// with their terminating zero so that adjacent ones cannot run together.
class NodeBytes {
public:
    void add(float value)
    {
        std::uint32_t bits;
        // Copying the bits makes values that compare equal but are stored differently, such as 0.0
        // and -0.0, hash differently.
        std::memcpy(&bits, &value, sizeof bits);
        addRaw(&bits, sizeof bits);
    }
    void add(int value) { addRaw(&value, sizeof value); }
    // The extra byte is the terminating zero: "ab" then "c" gives other bytes than "a" then "bc".
    void add(const std::string& text) { addRaw(text.c_str(), text.size() + 1); }
    std::uint64_t hash() const { return XXH64(_bytes.data(), _bytes.size(), 0); }

private:
    void addRaw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        _bytes.insert(_bytes.end(), bytes, bytes + size);
    }
    std::vector<unsigned char> _bytes;
};

std::string pathText(const std::vector<int>& path)
{
    if (path.empty())
        return "/";
    std::string text;
    for (int index : path)
        text += "/" + std::to_string(index);
    return text;
}

} // namespace

SceneHash::SceneHash(Node* root) : _total(0)
{
    std::vector<int> path;
    if (root)
        visit(root, path);
    // Taken over the hashes in order, so two different nodes changing places changes it.
    _total = XXH64(_nodes.data(), _nodes.size() * sizeof(std::uint64_t), 0);
}

void SceneHash::visit(Node* node, std::vector<int>& path)
{
    const std::string className = readableClassName(typeid(*node));
    NodeBytes bytes;
    // The fields and their order are part of what a recording stores: changing either changes the
    // hashes, and existing recordings stop matching.
    bytes.add(className);
    // The depth tells apart trees with the same visiting order: a root with two children gives 0,
    // 1, 1, a chain of three gives 0, 1, 2.
    bytes.add(static_cast<int>(path.size()));
    bytes.add(node->getPositionX());
    bytes.add(node->getPositionY());
    bytes.add(node->getRotation());
    bytes.add(node->getScaleX());
    bytes.add(node->getScaleY());
    bytes.add(node->getOpacity());
    bytes.add(node->isVisible() ? 1 : 0);
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const Texture2D* texture = sprite->getTexture2D();
        // A sprite without a texture adds an empty name, and its region still counts.
        bytes.add(texture ? texture->getFileName() : std::string());
        const Rect region = sprite->getTextureRect();
        bytes.add(region.x);
        bytes.add(region.y);
        bytes.add(region.width);
        bytes.add(region.height);
    }
    if (const auto* text = dynamic_cast<const Text*>(node))
        bytes.add(text->getString());
    _nodes.push_back(bytes.hash());
    _descriptions.push_back(className + " at " + pathText(path));

    for (int i = 0; i < node->getChildCount(); ++i) {
        // One path is shared by the whole walk, so each push needs its pop before the next
        // sibling.
        path.push_back(i);
        visit(node->getChildAt(i), path);
        path.pop_back();
    }
}

std::string SceneHash::describe(std::size_t index) const
{
    return index < _descriptions.size() ? _descriptions[index] : std::string("no node");
}

std::string SceneHash::hex(std::uint64_t hash)
{
    // Sixteen digits and the terminator; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

} // namespace plenko
