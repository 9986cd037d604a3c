#include "plenko/devtools/internal/scenehash.h"

#include <xxhash.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "plenko/base/internal/classname.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/internal/preorder.h"
#include "plenko/node/node.h"
#include "plenko/node/particleemitter.h"
#include "plenko/node/scene.h"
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
        std::memcpy(&bits, &value, sizeof bits);
        addRaw(&bits, sizeof bits);
    }
    void add(int value) { addRaw(&value, sizeof value); }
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

// A scene's camera, where it looks, its zoom and its rotation; nothing for
// one left as every scene starts it, so the recordings made before scenes
// had cameras keep their hashes.
void addCamera(NodeBytes& bytes, const Camera2D& camera)
{
    const Vec2 home = camera.getViewSize() / 2.0f;
    const Vec2& centre = camera.getCentre();
    if (centre.x == home.x && centre.y == home.y && camera.getZoom() == 1.0f && camera.getRotation() == 0.0f)
        return;
    bytes.add(std::string("camera"));
    bytes.add(centre.x);
    bytes.add(centre.y);
    bytes.add(camera.getZoom());
    bytes.add(camera.getRotation());
}

// Paths of deeper nodes are cut to their last steps, so a report on a node
// of a very deep tree stays one readable line.
constexpr int kPathSteps = 32;

} // namespace

SceneHash::SceneHash(Node* root) : _total(0)
{
    // The place of the latest node seen at each depth: a node's parent is
    // the latest one a level up.
    std::vector<std::size_t> latest;
    if (root) {
        visitPreorder(root, [&](Node* node, int depth, int index) {
            const std::size_t place = _places.size();
            const std::size_t level = static_cast<std::size_t>(depth);
            latest.resize(level + 1);
            latest[level] = place;
            _places.push_back(Place{&typeid(*node), depth == 0 ? place : latest[level - 1], index});
            _nodes.push_back(hashNode(node, depth));
        });
    }
    _total = XXH64(_nodes.data(), _nodes.size() * sizeof(std::uint64_t), 0);
}

std::uint64_t SceneHash::hashNode(Node* node, int depth) const
{
    const std::string className = readableClassName(typeid(*node));
    NodeBytes bytes;
    bytes.add(className);
    bytes.add(depth);
    bytes.add(node->getPositionX());
    bytes.add(node->getPositionY());
    bytes.add(node->getRotation());
    bytes.add(node->getScaleX());
    bytes.add(node->getScaleY());
    bytes.add(node->getOpacity());
    bytes.add(node->isVisible() ? 1 : 0);
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const Texture2D* texture = sprite->getTexture2D();
        bytes.add(texture ? texture->getFileName() : std::string());
        const Rect region = sprite->getTextureRect();
        bytes.add(region.x);
        bytes.add(region.y);
        bytes.add(region.width);
        bytes.add(region.height);
    }
    if (const auto* text = dynamic_cast<const Text*>(node))
        bytes.add(text->getString());
    if (const auto* scene = dynamic_cast<const Scene*>(node))
        addCamera(bytes, *scene->getCamera());
    if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(node)) {
        bytes.add(emitter->getParticleCount());
        const std::uint64_t particles = emitter->getStateHash();
        bytes.add(static_cast<int>(particles & 0xffffffffu));
        bytes.add(static_cast<int>(particles >> 32));
    }
    return bytes.hash();
}

std::string SceneHash::describe(std::size_t index) const
{
    if (index >= _places.size())
        return "no node";
    std::vector<int> steps;
    int depth = 0;
    for (std::size_t at = index; _places[at].parent != at; at = _places[at].parent) {
        if (depth++ < kPathSteps)
            steps.push_back(_places[at].index);
    }
    std::string path = depth > kPathSteps ? "/..." : (depth == 0 ? "/" : "");
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        path += "/" + std::to_string(*step);
    if (depth > kPathSteps)
        path += " (depth " + std::to_string(depth) + ")";
    return readableClassName(*_places[index].type) + " at " + path;
}

std::string SceneHash::hex(std::uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

} // namespace plenko
