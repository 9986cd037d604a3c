/*
 * Checks how actions advance under a node's action manager: step timing, finishing, running twice,
 * pausing, stopping and starting from a callback. Each test gets a fresh node in the scene, runs
 * counting actions on it and drives frames by hand, then compares update counts, the manager's
 * list size or reference counts. A frame also empties the autorelease pool, so the order of
 * retain, frame and check matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/action/actionmgr.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "scene_actions.h"

using namespace plenko;

using testsupport::CountingAction;

namespace {

class ActionTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: scene is used right after it.
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    Node* node = nullptr;
};

} // namespace

TEST_F(ActionTest, NewActionStartsWithTheFixedStep)
{
    CountingAction* action = CountingAction::create();
    // The float nearest to 1/60, compared exactly.
    EXPECT_EQ(action->step(), 0.016666668f);
    EXPECT_EQ(action->length(), 0.0f);
    EXPECT_EQ(action->elapsedTime(), 0.0f);
    EXPECT_FALSE(action->finished());
    EXPECT_TRUE(action->isRunning());
    EXPECT_FALSE(action->isStarted());
    EXPECT_EQ(action->getTatget(), nullptr);
    EXPECT_EQ(action->getTag(), 0);
    action->setTag(42);
    EXPECT_EQ(action->getTag(), 42);
    EXPECT_EQ(action->copy(), nullptr);
}

TEST_F(ActionTest, ElapsedFollowsFloatAccumulationOfTheStep)
{
    // 0.1 is reached exactly after 6 steps; 30 steps overshoot 0.5 and 60
    // steps fall short of 1.
    CountingAction* action = CountingAction::create();
    node->runAction(action);
    testsupport::runFrames(6);
    EXPECT_EQ(action->elapsedTime(), 0.1f);
    testsupport::runFrames(24);
    EXPECT_GT(action->elapsedTime(), 0.5f);
    EXPECT_NEAR(action->elapsedTime(), 0.5f, 1e-6f);
    testsupport::runFrames(30);
    EXPECT_LT(action->elapsedTime(), 1.0f);
    EXPECT_NEAR(action->elapsedTime(), 1.0f, 1e-6f);
}

TEST_F(ActionTest, FinishedActionIsDroppedAtTheStartOfTheNextFrame)
{
    bool destroyed = false;
    CountingAction* action = CountingAction::create(3);
    action->destroyed = &destroyed;
    node->runAction(action);
    ASSERT_EQ(action->getTatget(), node);
    // One reference is the pool's, the other the manager's.
    ASSERT_EQ(action->getReferenceCount(), 2);

    testsupport::runFrames(2);
    EXPECT_FALSE(action->finished());
    EXPECT_EQ(action->getReferenceCount(), 1); // the pool's share is gone

    action->retain(); // watch it past the manager's release
    testsupport::runFrame();
    EXPECT_TRUE(action->finished());
    EXPECT_EQ(action->updates, 3);
    // Finishing does not remove the action at once: it stays listed until the next pass.
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 1);

    testsupport::runFrame();
    EXPECT_EQ(action->updates, 3); // no update in the frame that drops it
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    // Only this test's retain is left, so the release below destroys the action.
    EXPECT_EQ(action->getReferenceCount(), 1);
    action->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, OneActionRunTwiceRunsTwiceAsFastAndIsReleasedTwice)
{
    bool destroyed = false;
    CountingAction* action = CountingAction::create(4);
    action->destroyed = &destroyed;
    node->runAction(action);
    node->runAction(action);
    testsupport::runFrame();
    EXPECT_EQ(action->updates, 2);
    // The pool's share went with the frame; each of the two runs holds one reference.
    EXPECT_EQ(action->getReferenceCount(), 2);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 2);

    testsupport::runFrame();
    // Two runs over two frames give 2 x 2 = 4 updates, the limit given to create. Both entries
    // stay listed until the third frame drops them.
    EXPECT_EQ(action->updates, 4);
    EXPECT_TRUE(action->finished());
    EXPECT_FALSE(destroyed);
    testsupport::runFrame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
}

TEST_F(ActionTest, ActionRunFromACallbackIsSteppedInTheSamePass)
{
    CountingAction* later = nullptr;
    CountingAction* caller = CountingAction::create(2);
    caller->onUpdate = [this, &later](CountingAction* self) {
        // The second update comes in the second frame, while the manager is in the middle of its
        // pass.
        if (self->updates == 2) {
            later = CountingAction::create();
            node->runAction(later);
        }
    };
    node->runAction(caller);
    testsupport::runFrame();
    EXPECT_EQ(later, nullptr);
    testsupport::runFrame();
    ASSERT_NE(later, nullptr);
    // A count of 1 shows that the pass also reached the entry added while it was running.
    EXPECT_EQ(later->updates, 1);
    EXPECT_EQ(later->getTatget(), node);
    testsupport::runFrame();
    EXPECT_EQ(later->updates, 2);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 1); // the caller is gone
}

TEST_F(ActionTest, PausedActionKeepsItsPlaceAndTimeUntilResumed)
{
    CountingAction* first = CountingAction::create();
    CountingAction* second = CountingAction::create();
    node->runAction(first);
    node->runAction(second);
    testsupport::runFrames(2);
    first->pause();
    testsupport::runFrames(5);
    EXPECT_EQ(first->updates, 2);
    // An exact comparison holds here: the second step only doubles the first, which a float does
    // without rounding.
    EXPECT_EQ(first->elapsedTime(), 2 * first->step());
    // 2 frames before the pause and 5 during it: pausing one action does not hold up the other.
    EXPECT_EQ(second->updates, 7);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 2);
    first->resume();
    testsupport::runFrame();
    EXPECT_EQ(first->updates, 3);
}

TEST_F(ActionTest, StopAllActionsDropsOnlyTheManagersReferences)
{
    CountingAction* kept = CountingAction::create();
    CountingAction* twice = CountingAction::create();
    kept->retain();
    twice->retain();
    node->runAction(kept);
    node->runAction(twice);
    node->runAction(twice);
    testsupport::drainPool();
    // This test's retain plus one reference for each of the two runs; the pool's share has just
    // been drained.
    ASSERT_EQ(twice->getReferenceCount(), 3);

    node->getActionMgr()->stopAllActions();
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(twice->getReferenceCount(), 1);
    testsupport::runFrame();
    // No frame ran before the stop, so a count of 0 shows that the later frame no longer reaches
    // the action.
    EXPECT_EQ(kept->updates, 0);
    kept->release();
    twice->release();
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheTreeDoNotAdvance)
{
    Node* detached = Node::create();
    // No parent holds this node, so without the retain it would go with the pool in the first
    // frame.
    detached->retain();
    CountingAction* action = CountingAction::create();
    detached->runAction(action);
    testsupport::runFrames(3);
    EXPECT_EQ(action->updates, 0);
    detached->release();
}
