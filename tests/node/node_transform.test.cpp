// Drawing takes a node's global position, rotation and scale from one walk
// up its parents; it must give the getters' values to the bit, or sprites
// would land a hair away from where hit tests and game logic place them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine.h"
#include "plenko/node/node.h"

using namespace plenko;

namespace {

std::uint32_t bits(float value)
{
    std::uint32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

class TransformNode : public Node {
public:
    void globals(Vec2& position, float& rotation, Vec2& scale) { getGlobalTransform(position, rotation, scale); }
};

struct Level {
    Vec2 position;
    float rotation;
    Vec2 scale;
};

} // namespace

TEST(NodeGlobalTransform, MatchesTheGettersAtEveryDepth)
{
    testsupport::startEngine();
    // Odd angles (beyond a turn, negative, between table steps) and scales
    // so that any change in the order of the float operations shows.
    const Level levels[] = {
        {Vec2(100.0f, 200.0f), 33.3f, Vec2(1.5f, 0.75f)}, {Vec2(-12.25f, 7.5f), -417.123f, Vec2(2.0f, -1.0f)},
        {Vec2(3.1f, -9.7f), 0.0025f, Vec2(0.3f, 3.3f)},   {Vec2(40.0f, 0.5f), 720.01f, Vec2(1.0f, 1.0f)},
        {Vec2(0.0f, 0.0f), -90.0f, Vec2(-0.5f, 0.25f)},
    };
    Node* parent = nullptr;
    for (const Level& level : levels) {
        TransformNode* node = new TransformNode;
        node->autorelease();
        node->setPosition(level.position);
        node->setRotation(level.rotation);
        node->setScale(level.scale);
        if (parent)
            parent->addChild(node);

        Vec2 position;
        float rotation;
        Vec2 scale;
        node->globals(position, rotation, scale);
        const Vec2 expectedPosition = node->getGlobalPosition();
        const Vec2 expectedScale = node->getGlobalScale();
        EXPECT_EQ(bits(position.x), bits(expectedPosition.x));
        EXPECT_EQ(bits(position.y), bits(expectedPosition.y));
        EXPECT_EQ(bits(rotation), bits(node->getGlobalRotation()));
        EXPECT_EQ(bits(scale.x), bits(expectedScale.x));
        EXPECT_EQ(bits(scale.y), bits(expectedScale.y));
        parent = node;
    }
    testsupport::drainPool();
}
