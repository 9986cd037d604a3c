#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/action/actionmgr.h"
#include "plenko/action/callfunc.h"
#include "plenko/action/fadein.h"
#include "plenko/action/fadeout.h"
#include "plenko/action/moveby.h"
#include "plenko/action/moveto.h"
#include "plenko/action/rotationby.h"
#include "plenko/action/rotationto.h"
#include "plenko/action/scaleby.h"
#include "plenko/action/scaleto.h"
#include "plenko/action/sequence.h"

using namespace plenko;

namespace {

using Reader = std::function<float(Node*)>;

// What happened to one property while a node's actions were stepped until
// none was left: the value after every update, and the update on which the
// last action finished (the manager drops it at the start of the next one).
struct Trace {
    std::vector<float> values;
    int finishedOn = -1;

    int changes(float start) const
    {
        int count = 0;
        float previous = start;
        for (float v : values) {
            if (v != previous)
                ++count;
            previous = v;
        }
        return count;
    }
};

class IntervalActionTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        node = Node::create();
    }

    // One update of the node's actions, as its draw does once per frame.
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            node->getActionMgr()->update();
    }

    Trace stepUntilFinished(const Reader& read, int limit = 400)
    {
        Trace trace;
        for (int update = 1; update <= limit; ++update) {
            step();
            if (node->getActionMgr()->getActionCount() == 0) {
                trace.finishedOn = update - 1;
                break;
            }
            trace.values.push_back(read(node));
        }
        return trace;
    }

    Node* node = nullptr;
};

float positionX(Node* n)
{
    return n->getPositionX();
}
float rotation(Node* n)
{
    return n->getRotation();
}
float scaleX(Node* n)
{
    return n->getScaleX();
}

} // namespace

// The step counts follow from adding the float nearest 1/60 in 32-bit
// arithmetic: moves end when elapsed > duration, turns and scalings when
// elapsed >= duration.
TEST_F(IntervalActionTest, StepCountsFollowFloatAccumulation)
{
    struct Row {
        float duration;
        int moveSteps;
        int turnAndScaleSteps;
    };
    const std::vector<Row> table = {
        {0.1f, 6, 5}, {0.25f, 15, 14}, {0.3f, 17, 17}, {0.5f, 29, 29}, {0.8f, 48, 48}, {1.0f, 60, 60}, {2.0f, 120, 120},
    };
    struct Kind {
        const char* name;
        std::function<Action*(float)> make;
        Reader read;
        float start;
        bool isMove;
    };
    const float total = 120.0f;
    const std::vector<Kind> kinds = {
        {"MoveTo", [&](float d) { return MoveTo::create(Vec2(total, 0), d); }, positionX, 0, true},
        {"MoveBy", [&](float d) { return MoveBy::create(Vec2(total, 0), d); }, positionX, 0, true},
        {"RotationTo", [&](float d) { return RotationTo::create(total, d); }, rotation, 0, false},
        {"RotationBy", [&](float d) { return RotationBy::create(total, d); }, rotation, 0, false},
        {"ScaleTo", [&](float d) { return ScaleTo::create(1 + total, d); }, scaleX, 1, false},
        {"ScaleBy", [&](float d) { return ScaleBy::create(total, d); }, scaleX, 1, false},
    };

    for (const Kind& kind : kinds) {
        for (const Row& row : table) {
            SCOPED_TRACE(std::string(kind.name) + " over " + std::to_string(row.duration) + " s");
            node = Node::create();
            node->runAction(kind.make(row.duration));
            Trace trace = stepUntilFinished(kind.read);

            int steps = kind.isMove ? row.moveSteps : row.turnAndScaleSteps;
            EXPECT_EQ(trace.changes(kind.start), steps);
            EXPECT_EQ(trace.finishedOn, steps + 1);
            ASSERT_FALSE(trace.values.empty());
            // The finishing update does not move, and nothing corrects the
            // end value: it is steps × (total / (60 × duration)).
            float expected = kind.start + steps * (total / (60.0f * row.duration));
            EXPECT_NEAR(trace.values.back(), expected, 1e-3f * total);
        }
    }
}

TEST_F(IntervalActionTest, MoveToArrivesOverOneSecondAndStopsShortOverHalf)
{
    node->runAction(MoveTo::create(Vec2(100, 50), 1.0f));
    step();
    EXPECT_NEAR(node->getPositionX(), 100.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(node->getPositionY(), 50.0f / 60.0f, 1e-5f);
    step(59);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);

    node = Node::create();
    node->runAction(MoveBy::create(Vec2(30, 0), 0.5f));
    Trace trace = stepUntilFinished(positionX);
    EXPECT_NEAR(trace.values.back(), 29.0f, 1e-4f);
}

TEST_F(IntervalActionTest, ToActionsTakeTheirStartFromTheFirstUpdate)
{
    MoveTo* move = MoveTo::create(Vec2(100, 0), 1.0f);
    ScaleTo* scale = ScaleTo::create(2, 1);
    RotationTo* turn = RotationTo::create(90, 1.0f);
    node->runAction(move);
    node->runAction(scale);
    node->runAction(turn);
    // Changed after run, before the first update: the actions start here.
    node->setPosition(40, 0);
    node->setScale(1.5f);
    node->setRotation(30);

    step();
    EXPECT_NEAR(node->getPositionX(), 41.0f, 1e-4f);
    EXPECT_NEAR(node->getScaleX(), 1.5f + 0.5f / 60.0f, 1e-6f);
    EXPECT_NEAR(node->getRotation(), 31.0f, 1e-4f);
    step(59);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(node->getScaleY(), 2.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3f);
}

TEST_F(IntervalActionTest, StepsAddToWhateverTheValueIsNow)
{
    node->runAction(MoveBy::create(Vec2(30, 0), 0.5f));
    node->runAction(MoveBy::create(Vec2(60, 60), 1.0f));
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10 * (1.0f + 1.0f), 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);

    // A jump from outside is kept and stepped from.
    node->setPosition(500, 0);
    step();
    EXPECT_NEAR(node->getPositionX(), 502.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 1.0f, 1e-4f);
}

TEST_F(IntervalActionTest, FadesStopOneStepShortOfTheirEnd)
{
    node->runAction(FadeIn::create(0.5f));
    Trace in = stepUntilFinished([](Node* n) { return n->getOpacity(); });
    EXPECT_FLOAT_EQ(in.values.front(), (1.0f / 60.0f) / 0.5f);
    EXPECT_EQ(in.finishedOn, 30);
    EXPECT_NEAR(in.values.back(), 29.0f / 30.0f, 1e-4f);
    EXPECT_LT(in.values.back(), 1.0f);

    node = Node::create();
    node->runAction(FadeOut::create(0.5f));
    Trace out = stepUntilFinished([](Node* n) { return n->getOpacity(); });
    EXPECT_EQ(out.finishedOn, 30);
    EXPECT_NEAR(out.values.back(), 1.0f / 30.0f, 1e-4f);
    EXPECT_GT(out.values.back(), 0.0f);
}

TEST_F(IntervalActionTest, CallFuncRunsOnceWhenItsDelayIsReached)
{
    struct Case {
        float delay;
        int callOn;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1}, {0.1f, 6}, {0.5f, 30}}) {
        SCOPED_TRACE(c.delay);
        node = Node::create();
        std::vector<int> calls;
        int update = 0;
        node->runAction(CallFunc::create([&] { calls.push_back(update); }, c.delay));
        for (update = 1; update <= c.callOn + 3; ++update)
            step();
        EXPECT_EQ(calls, std::vector<int>{c.callOn});
        EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    }

    // An empty function is skipped; the action still finishes.
    node = Node::create();
    node->runAction(CallFunc::create(std::function<void()>(), 0.0f));
    step(2);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
}

TEST_F(IntervalActionTest, SequenceHandsOverWithoutAnExtraUpdate)
{
    MoveBy* move = MoveBy::create(Vec2(60, 0), 0.1f); // 6 steps, done on update 7
    move->retain();
    int calledOn = 0;
    int update = 0;
    Sequence* sequence = Sequence::create(move, CallFunc::create([&] { calledOn = update; }, 0), nullptr);
    node->runAction(sequence);
    EXPECT_EQ(move->getTatget(), node);
    EXPECT_EQ(move->getReferenceCount(), 3); // the test, the pool, the sequence
    node->retain();                          // outlives the drain that settles the counts
    testsupport::drainPool();

    for (update = 1; update <= 9; ++update) {
        step();
        EXPECT_EQ(node->getActionMgr()->getActionCount(), 1) << "update " << update;
    }
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-4f);
    EXPECT_EQ(calledOn, 8);
    // Done on update 9: its children are already given back, and the
    // manager drops it on update 10.
    EXPECT_EQ(move->getReferenceCount(), 1);
    step();
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
    move->release();
    node->release();
}

TEST_F(IntervalActionTest, PausingTheSequenceDoesNothingPausingItsChildHoldsIt)
{
    MoveBy* move = MoveBy::create(Vec2(60, 0), 1.0f); // 1 unit per update
    bool called = false;
    Sequence* sequence = Sequence::create(move, CallFunc::create([&] { called = true; }, 0), nullptr);
    node->runAction(sequence);

    step(10);
    sequence->pause();
    step(5);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-4f);

    move->pause();
    step(100);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-4f);
    EXPECT_FALSE(called);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 1);

    move->resume();
    step(45);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_FALSE(called);
    step(2); // the move's finishing update, then the call's
    EXPECT_TRUE(called);
}

TEST_F(IntervalActionTest, EmptySequenceFinishesOnItsFirstUpdate)
{
    node->runAction(Sequence::create(nullptr));
    step();
    step();
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 0);
}

TEST_F(IntervalActionTest, NoDurationJumpsToTheEndAtTheFirstUpdate)
{
    struct Case {
        const char* name;
        std::function<Action*(float)> make;
        Reader read;
        float expected;
    };
    // The node starts at position (10, 10), rotation 10, scale 2, opacity 0.5.
    const std::vector<Case> cases = {
        {"MoveTo", [](float d) { return MoveTo::create(Vec2(100, 0), d); }, positionX, 100},
        {"MoveBy", [](float d) { return MoveBy::create(Vec2(100, 0), d); }, positionX, 110},
        {"RotationTo", [](float d) { return RotationTo::create(45, d); }, rotation, 45},
        {"RotationBy", [](float d) { return RotationBy::create(45, d); }, rotation, 55},
        {"ScaleTo", [](float d) { return ScaleTo::create(3, d); }, scaleX, 3},
        {"ScaleBy", [](float d) { return ScaleBy::create(3, d); }, scaleX, 5},
        {"FadeIn", [](float d) { return FadeIn::create(d); }, [](Node* n) { return n->getOpacity(); }, 1},
        {"FadeOut", [](float d) { return FadeOut::create(d); }, [](Node* n) { return n->getOpacity(); }, 0},
    };
    for (const Case& c : cases) {
        for (float duration : {0.0f, -1.0f}) {
            SCOPED_TRACE(std::string(c.name) + " over " + std::to_string(duration) + " s");
            node = Node::create();
            node->setPosition(10, 10);
            node->setRotation(10);
            node->setScale(2);
            node->setOpacity(0.5f);
            node->runAction(c.make(duration));
            Trace trace = stepUntilFinished(c.read);
            EXPECT_EQ(trace.finishedOn, 1);
            ASSERT_EQ(trace.values.size(), 1u);
            EXPECT_FLOAT_EQ(trace.values[0], c.expected);
        }
    }
}
