#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/action/actionmgr.h"
#include "plenko/base/director.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "scene_actions.h"

using namespace plenko;

using testsupport::CountingAction;

namespace {

// Writes its name into a shared log each time it is drawn, and notes its
// destruction.
class RecordingNode : public Node {
public:
    static RecordingNode* create(std::vector<std::string>* log, const std::string& id)
    {
        RecordingNode* node = new RecordingNode;
        node->log = log;
        node->setName(id);
        node->autorelease();
        return node;
    }
    ~RecordingNode() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void draw() override
    {
        if (log)
            log->push_back(getName());
        Node::draw();
    }
    void update() override { ++updates; }

    std::vector<std::string>* log = nullptr;
    bool* destroyed = nullptr;
    int updates = 0;
};

class NodeTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> drawn;
};

constexpr float kTableError = 2e-3f; // table sine in 0.005 degree steps, lengths of about 10

void expectNear(const Vec2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, kTableError);
    EXPECT_NEAR(actual.y, y, kTableError);
}

// The children's names in list order, read through the public getters.
std::vector<std::string> childNames(const Node* parent)
{
    std::vector<std::string> names;
    for (int i = 0; i < parent->getChildCount(); ++i)
        names.push_back(parent->getChildAt(i)->getName());
    return names;
}

} // namespace

TEST_F(NodeTest, NewNodeHasTheDocumentedDefaults)
{
    Node* node = Node::create();
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->getVisible());
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getOpacity(), 1.0f);
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(node->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(node->getTag(), 0);
    EXPECT_STREQ(node->getName(), "unnamed");
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getChildCount(), 0);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    // One reference, held by the pool until the frame ends.
    EXPECT_EQ(node->getReferenceCount(), 1);
}

TEST_F(NodeTest, ScaleSettersCoverBothAxesOrOne)
{
    Node* node = Node::create();
    node->setScale(3.0f);
    expectNear(node->getScale(), 3.0f, 3.0f);
    node->setScaleY(0.5f);
    expectNear(node->getScale(), 3.0f, 0.5f);
    node->setScale(Vec2(-1.0f, 2.0f));
    expectNear(node->getScale(), -1.0f, 2.0f);
}

TEST_F(NodeTest, ChildUnderRotatedScaledParentTurnsButIsNotScaled)
{
    Node* parent = Node::create();
    parent->setPosition(100.0f, 100.0f);
    parent->setRotation(90.0f);
    parent->setScale(2.0f, 2.0f);
    parent->setAnchorPoint(Vec2(0.0f, 1.0f)); // plays no part either
    Node* child = Node::create();
    child->setPosition(10.0f, 0.0f);
    child->setScale(3.0f, 0.5f);
    child->setRotation(15.0f);
    parent->addChild(child);

    expectNear(child->getGlobalPosition(), 100.0f, 110.0f);
    expectNear(child->getGlobalScale(), 6.0f, 1.0f);
    EXPECT_FLOAT_EQ(child->getGlobalRotation(), 105.0f);
    // A root node's globals are its own fields.
    expectNear(parent->getGlobalPosition(), 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(parent->getGlobalRotation(), 90.0f);
}

TEST_F(NodeTest, NestedRotationsAccumulateDownTheChain)
{
    Node* root = Node::create();
    root->setRotation(90.0f);
    Node* middle = Node::create();
    middle->setPosition(10.0f, 0.0f);
    middle->setRotation(90.0f);
    Node* leaf = Node::create();
    leaf->setPosition(10.0f, 0.0f);
    leaf->setRotation(-45.0f);
    root->addChild(middle);
    middle->addChild(leaf);

    expectNear(middle->getGlobalPosition(), 0.0f, 10.0f);
    // The leaf's offset is turned by root + middle = 180 degrees.
    expectNear(leaf->getGlobalPosition(), -10.0f, 10.0f);
    EXPECT_FLOAT_EQ(leaf->getGlobalRotation(), 135.0f);

    // Nothing is cached: moving the root moves everything below at once.
    root->setPosition(5.0f, 5.0f);
    expectNear(leaf->getGlobalPosition(), -5.0f, 15.0f);
}

TEST_F(NodeTest, GlobalPointUsesOnlyTheNodesOwnRotation)
{
    Node* parent = Node::create();
    parent->setRotation(90.0f);
    Node* node = Node::create();
    node->setPosition(20.0f, 0.0f);
    node->setRotation(90.0f);
    node->setScale(4.0f);
    parent->addChild(node);

    const Vec2 origin = node->getGlobalPosition();
    expectNear(origin, 0.0f, 20.0f);
    // (10, 0) turned by the node's own 90 degrees, unscaled: + (0, 10), not
    // the (-10, 0) that the accumulated 180 degrees would give.
    expectNear(node->getGlobalPoint(Vec2(10.0f, 0.0f)), origin.x, origin.y + 10.0f);
    expectNear(node->getGlobalPoint(Vec2(0.0f, 10.0f)), origin.x - 10.0f, origin.y);
}

TEST_F(NodeTest, AddChildRetainsAndSetsTheParent)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildCount(), 1);
    EXPECT_EQ(parent->getChildAt(0), child);
    testsupport::drainPool(); // frees the parent, which releases the child
}

TEST_F(NodeTest, ChildAddedTwiceIsDrawnAndSteppedTwicePerFrame)
{
    RecordingNode* twice = RecordingNode::create(&drawn, "twice");
    CountingAction* action = CountingAction::create();
    twice->runAction(action);
    scene->addChild(twice);
    scene->addChild(twice);
    testsupport::drainPool();
    EXPECT_EQ(twice->getReferenceCount(), 2);
    EXPECT_EQ(scene->getChildCount(), 2);

    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"twice", "twice"}));
    EXPECT_EQ(action->updates, 2);

    bool destroyed = false;
    twice->destroyed = &destroyed;
    scene->removeChild(twice, true);
    EXPECT_EQ(scene->getChildCount(), 1);
    EXPECT_EQ(twice->getReferenceCount(), 1);
    EXPECT_FALSE(destroyed);
    scene->removeChild(twice, true);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildCount(), 0);
}

TEST_F(NodeTest, RemoveChildReleasesOnlyWithCleanup)
{
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        Node* parent = Node::create();
        parent->retain();
        Node* first = Node::create();
        Node* second = Node::create();
        parent->addChild(first);
        parent->addChild(second);
        parent->addChild(first);
        testsupport::drainPool();
        first->retain(); // the test's own hold, to watch the count
        ASSERT_EQ(first->getReferenceCount(), 3);

        parent->removeChild(first, cleanup);
        // Only the first entry goes; the others keep their order.
        ASSERT_EQ(parent->getChildCount(), 2);
        EXPECT_EQ(parent->getChildAt(0), second);
        EXPECT_EQ(parent->getChildAt(1), first);
        EXPECT_EQ(first->getReferenceCount(), cleanup ? 2 : 3);
        EXPECT_EQ(first->getParent(), parent);

        if (!cleanup)
            first->release(); // the parent's reference passed to us
        parent->release();
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(first->getParent(), nullptr); // the parent is gone: no pointer to it remains
        first->release();
    }
}

TEST_F(NodeTest, RemovingAStrangerChangesNothing)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* stranger = Node::create();
    parent->addChild(child);
    parent->removeChild(stranger, true);
    EXPECT_EQ(parent->getChildCount(), 1);
    EXPECT_EQ(stranger->getReferenceCount(), 1);
    EXPECT_EQ(child->getReferenceCount(), 2);
}

TEST_F(NodeTest, RemoveAllChildrenReleasesOnlyWithCleanup)
{
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        Node* parent = Node::create();
        Node* a = Node::create();
        Node* b = Node::create();
        parent->addChild(a);
        parent->addChild(b);
        parent->removeAllChildren(cleanup);
        EXPECT_EQ(parent->getChildCount(), 0);
        EXPECT_EQ(a->getReferenceCount(), cleanup ? 1 : 2);
        EXPECT_EQ(b->getReferenceCount(), cleanup ? 1 : 2);
        EXPECT_EQ(a->getParent(), parent);
        if (!cleanup) {
            a->release();
            b->release();
        }
        testsupport::drainPool();
    }
}

TEST_F(NodeTest, DestroyingANodeReleasesItsChildrenAndActions)
{
    bool childGone = false;
    bool actionGone = false;
    Node* parent = Node::create();
    RecordingNode* child = RecordingNode::create(nullptr, "child");
    child->destroyed = &childGone;
    CountingAction* action = CountingAction::create();
    action->destroyed = &actionGone;
    parent->addChild(child);
    parent->runAction(action);
    EXPECT_EQ(action->getTatget(), parent);
    EXPECT_EQ(action->getReferenceCount(), 2);
    testsupport::drainPool();
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(actionGone);
}

TEST_F(NodeTest, RunActionIgnoresNull)
{
    Node* node = Node::create();
    node->runAction(nullptr);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    testsupport::runFrame(); // a null entry would crash the step
}

TEST_F(NodeTest, InvisibleNodeStepsItsOwnActionsButNotItsChildren)
{
    RecordingNode* parent = RecordingNode::create(&drawn, "parent");
    RecordingNode* child = RecordingNode::create(&drawn, "child");
    CountingAction* own = CountingAction::create();
    CountingAction* childs = CountingAction::create();
    parent->runAction(own);
    child->runAction(childs);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setVisible(false);

    testsupport::runFrames(3);
    EXPECT_EQ(own->updates, 3);
    EXPECT_EQ(childs->updates, 0);
    EXPECT_EQ(drawn, std::vector<std::string>(3, "parent"));

    drawn.clear();
    parent->setVisible(true);
    testsupport::runFrame();
    EXPECT_EQ(own->updates, 4);
    EXPECT_EQ(childs->updates, 1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "child"}));
}

TEST_F(NodeTest, ChildrenAreDrawnDepthFirstInInsertionOrder)
{
    RecordingNode* a = RecordingNode::create(&drawn, "a");
    RecordingNode* b = RecordingNode::create(&drawn, "b");
    RecordingNode* a1 = RecordingNode::create(&drawn, "a1");
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(a1);
    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "a1", "b"}));
}

TEST_F(NodeTest, OrderIntegerSortsChildrenStablyForEqualValues)
{
    struct Case {
        const char* id;
        int order;
        bool plain; // added with addChild(child)
    };
    const Case cases[] = {
        {"p", 5, false},  {"q", -1, false}, {"r", 5, false}, {"s", 0, true},
        {"t", -1, false}, {"u", 9, false},  {"v", 0, false},
    };
    for (const Case& c : cases) {
        RecordingNode* node = RecordingNode::create(&drawn, c.id);
        if (c.plain)
            scene->addChild(node);
        else
            scene->addChild(node, c.order);
    }
    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"q", "t", "s", "v", "p", "r", "u"}));
    ASSERT_EQ(scene->getChildCount(), 7);
    EXPECT_STREQ(scene->getChildAt(0)->getName(), "q");
    EXPECT_STREQ(scene->getChildAt(6)->getName(), "u");
}

TEST_F(NodeTest, ChildAddedDuringTheDrawPassIsDrawnInThatPass)
{
    RecordingNode* late = RecordingNode::create(&drawn, "late");
    late->retain();
    RecordingNode* first = RecordingNode::create(&drawn, "first");
    CountingAction* adder = CountingAction::create();
    adder->onUpdate = [this, late](CountingAction* self) {
        if (self->updates == 1)
            scene->addChild(late);
    };
    first->runAction(adder);
    scene->addChild(first);
    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "late"}));
    late->release();
}

TEST_F(NodeTest, SetParentAddsToTheNewParentAndStaysInTheOld)
{
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    child->setParent(first);
    child->setParent(second);
    EXPECT_EQ(first->getChildCount(), 1);
    EXPECT_EQ(second->getChildCount(), 1);
    EXPECT_EQ(child->getParent(), second);
    EXPECT_EQ(child->getReferenceCount(), 3);
}

TEST_F(NodeTest, ScheduleUpdateRunsOncePerFrameUntilRemoved)
{
    RecordingNode* node = RecordingNode::create(nullptr, "n");
    scene->addChild(node);
    node->addScheduleUpdate();
    testsupport::runFrames(2);
    EXPECT_EQ(node->updates, 2);
    node->removeScheduleUpdate();
    testsupport::runFrame();
    EXPECT_EQ(node->updates, 2);
}

TEST_F(NodeTest, DestroyedNodeLeavesThePerFrameList)
{
    RecordingNode* doomed = RecordingNode::create(nullptr, "doomed");
    RecordingNode* survivor = RecordingNode::create(nullptr, "survivor");
    scene->addChild(survivor);
    doomed->addScheduleUpdate();
    survivor->addScheduleUpdate();
    bool destroyed = false;
    doomed->destroyed = &destroyed;
    testsupport::runFrame(); // the drain at its end destroys the unowned node
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(survivor->updates, 1);
    testsupport::runFrames(2); // would call the freed node
    EXPECT_EQ(survivor->updates, 3);
}

// Removal in any order: each removed child is released at once, the rest
// keep their order in the getters and on screen. Half the steps read the
// getters before the frame, half after it, so both the getters and the draw
// pass meet the list with the removals' holes still in it.
TEST_F(NodeTest, RemovalInAnyOrderKeepsTheRestInOrder)
{
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {3, 0, 7, 5, 1, 6, 2, 4}, {3, 4, 2, 5, 1, 6, 0, 7}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        bool gone[8] = {};
        RecordingNode* nodes[8];
        std::vector<std::string> expected;
        for (int i = 0; i < 8; ++i) {
            nodes[i] = RecordingNode::create(&drawn, std::to_string(i));
            nodes[i]->destroyed = &gone[i];
            scene->addChild(nodes[i]);
            expected.push_back(std::to_string(i));
        }
        testsupport::drainPool(); // the scene holds the only references
        for (std::size_t step = 0; step < order.size(); ++step) {
            const int removed = order[step];
            scene->removeChild(nodes[removed], true);
            EXPECT_TRUE(gone[removed]);
            expected.erase(std::find(expected.begin(), expected.end(), std::to_string(removed)));
            EXPECT_EQ(scene->getChildCount(), static_cast<int>(expected.size()));
            if (step % 2 == 0) {
                EXPECT_EQ(childNames(scene), expected) << "after removing " << removed;
            }
            drawn.clear();
            testsupport::runFrame();
            EXPECT_EQ(drawn, expected) << "after removing " << removed;
            EXPECT_EQ(childNames(scene), expected) << "after removing " << removed;
        }
        EXPECT_EQ(std::count(gone, gone + 8, true), 8);
    }
}

// A child's action, run while the scene's pass is on that child, removes a
// sibling already drawn and three not drawn yet (more than half the list,
// none at its end): every other child is still drawn in this frame, and the
// getters show no gap during the pass or after it.
TEST_F(NodeTest, RemovalDuringTheDrawPassSkipsNoOtherChild)
{
    bool gone[7] = {};
    RecordingNode* nodes[7];
    const char* const ids[7] = {"a", "b", "c", "d", "e", "f", "g"};
    for (int i = 0; i < 7; ++i) {
        nodes[i] = RecordingNode::create(&drawn, ids[i]);
        nodes[i]->destroyed = &gone[i];
        scene->addChild(nodes[i]);
    }
    std::vector<std::string> seenInPass;
    CountingAction* remover = CountingAction::create();
    remover->onUpdate = [this, &nodes, &seenInPass](CountingAction* self) {
        if (self->updates != 1)
            return;
        for (int removed : {0, 4, 3, 5})
            scene->removeChild(nodes[removed], true);
        seenInPass = childNames(scene);
        EXPECT_THROW(scene->getChildAt(3), std::out_of_range);
    };
    nodes[1]->runAction(remover);
    testsupport::drainPool();

    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "c", "g"}));
    EXPECT_EQ(std::vector<bool>(gone, gone + 7), (std::vector<bool>{true, false, false, true, true, true, false}));
    EXPECT_EQ(seenInPass, (std::vector<std::string>{"b", "c", "g"}));
    EXPECT_EQ(childNames(scene), (std::vector<std::string>{"b", "c", "g"}));
    drawn.clear();
    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "c", "g"}));
}

// A child that takes itself out during the pass (keeping the parent's
// reference) and puts a new child in: the new one is appended behind the
// hole and drawn in the same pass, as any child added during a pass is.
TEST_F(NodeTest, ChildReplacingItselfDuringThePassHasTheNewOneDrawnInIt)
{
    RecordingNode* first = RecordingNode::create(&drawn, "first");
    RecordingNode* leaving = RecordingNode::create(&drawn, "leaving");
    RecordingNode* last = RecordingNode::create(&drawn, "last");
    RecordingNode* newcomer = RecordingNode::create(&drawn, "newcomer");
    newcomer->retain();
    Node* kept = nullptr;
    CountingAction* swap = CountingAction::create();
    swap->onUpdate = [this, leaving, newcomer, &kept](CountingAction* self) {
        if (self->updates != 1)
            return;
        scene->removeChild(leaving, false);
        kept = leaving; // the parent's reference, now ours
        scene->addChild(newcomer);
    };
    leaving->runAction(swap);
    scene->addChild(first);
    scene->addChild(leaving);
    scene->addChild(last);
    testsupport::drainPool();

    testsupport::runFrame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "leaving", "last", "newcomer"}));
    EXPECT_EQ(childNames(scene), (std::vector<std::string>{"first", "last", "newcomer"}));
    ASSERT_EQ(kept, leaving);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    kept->release();
    newcomer->release();
}

// Ordered insertion reads past the holes of earlier removals: a child whose
// order is below everyone's still goes first, one between goes between.
TEST_F(NodeTest, OrderedInsertionLooksPastTheHolesOfRemovals)
{
    const struct {
        const char* id;
        int order;
    } added[] = {{"p", 5}, {"q", 5}, {"r", 9}, {"s", 9}, {"t", 9}};
    RecordingNode* nodes[5];
    for (int i = 0; i < 5; ++i) {
        nodes[i] = RecordingNode::create(&drawn, added[i].id);
        scene->addChild(nodes[i], added[i].order);
    }
    scene->removeChild(nodes[2], true); // a hole between q and s
    scene->addChild(RecordingNode::create(&drawn, "u"), 7);
    scene->addChild(RecordingNode::create(&drawn, "v"), -1);
    scene->addChild(RecordingNode::create(&drawn, "w"), 9);

    testsupport::runFrame();
    const std::vector<std::string> expected = {"v", "p", "q", "u", "s", "t", "w"};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(childNames(scene), expected);
}

// A node's remembered place is only a hint: after it moved through a second
// parent and left it, removing it from the first still takes its own entry
// there and not the sibling now at that index.
TEST_F(NodeTest, RemovalAfterTheNodeLeftASecondParentTakesItsOwnEntry)
{
    Node* first = Node::create();
    Node* second = Node::create();
    Node* node = Node::create();
    Node* sibling = Node::create();
    Node* other = Node::create();
    first->addChild(node);    // index 0 here
    first->addChild(sibling); // index 1
    second->addChild(other);  // index 0 there
    second->addChild(node);   // index 1 there
    second->removeChild(node, true);
    first->removeChild(node, true);

    ASSERT_EQ(first->getChildCount(), 1);
    EXPECT_EQ(first->getChildAt(0), sibling);
    EXPECT_EQ(sibling->getReferenceCount(), 2);
    ASSERT_EQ(second->getChildCount(), 1);
    EXPECT_EQ(second->getChildAt(0), other);
    EXPECT_EQ(node->getReferenceCount(), 1); // the pool's only
}

TEST_F(NodeTest, RemoveFromParentTakesTheNodeOutAndReleasesItOnlyWithCleanup)
{
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        Node* parent = Node::create();
        parent->retain();
        RecordingNode* a = RecordingNode::create(&drawn, "a");
        RecordingNode* b = RecordingNode::create(&drawn, "b");
        parent->addChild(a);
        parent->addChild(b);
        testsupport::drainPool();
        bool destroyed = false;
        a->destroyed = &destroyed;

        a->removeFromParent(cleanup);
        EXPECT_EQ(childNames(parent), std::vector<std::string>{"b"});
        EXPECT_EQ(destroyed, cleanup);
        if (!cleanup) {
            EXPECT_EQ(a->getParent(), nullptr);
            EXPECT_EQ(a->getReferenceCount(), 1); // the parent's, now the caller's
            a->removeFromParent();                // in no list: nothing happens
            EXPECT_FALSE(destroyed);
            a->release();
        }
        EXPECT_TRUE(destroyed);
        parent->release();
    }
}

TEST_F(NodeTest, RemoveFromParentWithoutAParentDoesNothing)
{
    Node* loose = Node::create();
    loose->retain();
    loose->removeFromParent();
    EXPECT_EQ(loose->getReferenceCount(), 2);

    // Kept by the game after its parent was destroyed: the parent is not
    // reached again.
    Node* parent = Node::create();
    parent->retain();
    parent->addChild(loose);
    parent->release();
    testsupport::drainPool();
    EXPECT_EQ(loose->getParent(), nullptr);
    loose->removeFromParent();
    EXPECT_EQ(loose->getReferenceCount(), 1);
    loose->release();
}

// From its own draw, its own action and its own update(), the three places
// a node's code runs during a frame: the node goes, and every sibling is
// still drawn in that frame.
TEST_F(NodeTest, RemoveFromParentIsSafeFromTheNodesOwnCallbacks)
{
    class LeavingNode : public RecordingNode {
    public:
        void draw() override
        {
            RecordingNode::draw();
            if (leaveInDraw)
                removeFromParent();
        }
        void update() override
        {
            if (leaveInUpdate)
                removeFromParent();
        }
        bool leaveInDraw = false;
        bool leaveInUpdate = false;
    };
    for (const char* where : {"draw", "action", "update"}) {
        SCOPED_TRACE(where);
        drawn.clear();
        LeavingNode* leaving = new LeavingNode;
        leaving->log = &drawn;
        leaving->setName("leaving");
        bool destroyed = false;
        leaving->destroyed = &destroyed;
        scene->addChild(RecordingNode::create(&drawn, "before"));
        scene->addChild(leaving);
        scene->addChild(RecordingNode::create(&drawn, "after"));
        leaving->release();
        const std::string which = where;
        if (which == "draw")
            leaving->leaveInDraw = true;
        if (which == "action") {
            CountingAction* action = CountingAction::create();
            action->onUpdate = [leaving](CountingAction*) { leaving->removeFromParent(); };
            leaving->runAction(action);
        }
        if (which == "update") {
            leaving->leaveInUpdate = true;
            leaving->addScheduleUpdate();
        }

        testsupport::runFrame();
        EXPECT_TRUE(destroyed);
        // update() runs before the draw pass: the node is gone by then.
        const std::vector<std::string> expected = which == "update"
                                                      ? std::vector<std::string>{"before", "after"}
                                                      : std::vector<std::string>{"before", "leaving", "after"};
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(childNames(scene), (std::vector<std::string>{"before", "after"}));
        scene->removeAllChildren(true);
        testsupport::drainPool();
    }
}
