// A tree as deep as a game can make it: every walk over it (drawing,
// hashing, dumping, finding the global transform, destroying) is a loop,
// so a chain of a million nodes costs no stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/devtools/internal/scenedump.h"
#include "plenko/devtools/internal/scenehash.h"
#include "plenko/node/node.h"
#include "plenko/node/sprite.h"
#include "sprite_pictures.h"

using namespace plenko;
using testsupport::EngineTest;

namespace {

constexpr int kDepth = 1000000;

// A chain of depth nodes, each the only child of the one before, every one
// moved by (1, 0) and turned by nothing; the deepest is returned.
Node* chainUnder(Node* top, int depth)
{
    Node* at = top;
    for (int i = 0; i < depth; ++i) {
        Node* next = Node::create();
        next->setPosition(1.0f, 0.0f);
        at->addChild(next);
        at = next;
    }
    return at;
}

} // namespace

using DeepTree = EngineTest;

TEST_F(DeepTree, AMillionNodeChainIsDrawnHashedDumpedAndDestroyed)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writePng(dir.file("leaf.png"),
                                      testsupport::solidPicture(4, 4, testsupport::Rgba{255, 0, 0, 255})));
    Node* holder = Node::create();
    scene->addChild(holder);
    Node* deepest = chainUnder(holder, kDepth);
    // A sprite at the bottom still draws (the walk reaches it).
    Sprite* leaf = Sprite::create(dir.file("leaf.png"));
    deepest->addChild(leaf);
    testsupport::runFrames(2);
    ASSERT_GT(leaf->getContentSize().x, 0.0f);

    EXPECT_FLOAT_EQ(leaf->getGlobalPosition().x, static_cast<float>(kDepth));

    const SceneHash hash(scene);
    ASSERT_EQ(hash.nodes().size(), static_cast<std::size_t>(kDepth) + 3);
    EXPECT_EQ(hash.describe(kDepth + 2),
              "Sprite at /.../0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0 "
              "(depth 1000002)");

    // Each line of the dump stays short however deep its node is: past a
    // limit the depth is written, not indented.
    const std::vector<std::string> lines = describeTree(scene);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDepth) + 3);
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    EXPECT_LT(longest, 200u);
    EXPECT_EQ(lines.back().substr(0, 86), std::string(64, ' ') + "(depth 1000002) Sprite");

    holder->removeFromParent();
    testsupport::drainPool();
    testsupport::runFrame();
}

// The loop keeps the order a recursion had: a node's subtree before its next
// sibling, parents before children, for every walk.
TEST_F(DeepTree, WalksKeepTreeOrder)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    d->setName("d");
    scene->addChild(a);
    a->addChild(b);
    b->addChild(c);
    scene->addChild(d);
    const std::vector<std::string> lines = describeTree(scene);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].substr(0, 10), "  Node \"a\"");
    EXPECT_EQ(lines[2].substr(0, 12), "    Node \"b\"");
    EXPECT_EQ(lines[3].substr(0, 14), "      Node \"c\"");
    EXPECT_EQ(lines[4].substr(0, 10), "  Node \"d\"");
    const SceneHash hash(scene);
    EXPECT_EQ(hash.describe(3), "Node at /0/0/0");
    EXPECT_EQ(hash.describe(4), "Node at /1");
    EXPECT_EQ(hash.describe(0), "Scene at /");
}
