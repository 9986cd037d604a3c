#include <gtest/gtest.h>

#include <cmath>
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
float opacity(Node* n)
{
    return n->getOpacity();
}

} // namespace

// Every interval action finishes on the update its end test gives under
// 32-bit accumulation of the float nearest 1/60 (moves when elapsed >
// duration, the others when elapsed >= duration), and that update sets the
// end value exactly. On the way each update moves towards the end by at most
// one step and never past it, even where the float steps add up to more than
// the whole way (1 to 3 over 0.8 s reaches 3.00000095 after 48 steps).
TEST_F(IntervalActionTest, EveryIntervalActionEndsExactlyOnItsValueOnTheUsualUpdateNeverPastIt)
{
    struct Row {
        float duration;
        int moveFinishesOn;
        int othersFinishOn;
    };
    const std::vector<Row> table = {
        {0.1f, 7, 6}, {0.25f, 16, 15}, {0.3f, 18, 18}, {0.5f, 30, 30}, {0.8f, 49, 49}, {1.0f, 61, 61}, {2.0f, 121, 121},
    };
    using Setter = std::function<void(Node*, float)>;
    struct Kind {
        const char* name;
        // The action towards target (a To action) or by it (a By action).
        std::function<Action*(float target, float duration)> make;
        Setter set;
        Reader read;
        bool relative;
        bool isMove;
        // Start and target pairs (fades go from 0 or 1 whatever the start).
        std::vector<std::pair<float, float>> ways;
    };
    const Setter setX = [](Node* n, float v) { n->setPosition(v, 10); };
    const Setter setRotation = [](Node* n, float v) { n->setRotation(v); };
    const Setter setScale = [](Node* n, float v) { n->setScale(v); };
    const Setter setOpacity = [](Node* n, float v) { n->setOpacity(v); };
    const std::vector<std::pair<float, float>> moves = {{10, 130.3f}, {0, 2}, {100, -0.7f}, {-5, 1.3f}};
    const std::vector<std::pair<float, float>> scales = {{2, 0.3f}, {1, 3}, {0.5f, 1.7f}, {3, 0.1f}};
    const std::vector<Kind> kinds = {
        {"MoveTo", [](float t, float d) { return MoveTo::create(Vec2(t, 10), d); }, setX, positionX, false, true,
         moves},
        {"MoveBy",
         [](float t, float d) { return MoveBy::create(Vec2(t, 0), d); },
         setX,
         positionX,
         true,
         true,
         {{10, 120.7f}, {0, 2}, {1, -0.3f}, {-5, 6.3f}}},
        {"RotationTo",
         [](float t, float d) { return RotationTo::create(t, d); },
         setRotation,
         rotation,
         false,
         false,
         {{10, -77.7f}, {0, 2}, {1, 3}, {90, 0.7f}}},
        {"RotationBy",
         [](float t, float d) { return RotationBy::create(t, d); },
         setRotation,
         rotation,
         true,
         false,
         {{10, 333.3f}, {0, 2}, {1, 2}, {90, -89.3f}}},
        {"ScaleTo", [](float t, float d) { return ScaleTo::create(t, d); }, setScale, scaleX, false, false, scales},
        {"ScaleBy",
         [](float t, float d) { return ScaleBy::create(t, d); },
         setScale,
         scaleX,
         true,
         false,
         {{2, 1.1f}, {1, 2}, {0.5f, 1.2f}, {3, -2.9f}}},
        {"FadeIn", [](float, float d) { return FadeIn::create(d); }, setOpacity, opacity, false, false, {{0, 1}}},
        {"FadeOut", [](float, float d) { return FadeOut::create(d); }, setOpacity, opacity, false, false, {{1, 0}}},
    };

    for (const Kind& kind : kinds) {
        for (const auto& [start, target] : kind.ways) {
            for (const Row& row : table) {
                SCOPED_TRACE(std::string(kind.name) + " from " + std::to_string(start) + " with " +
                             std::to_string(target) + " over " + std::to_string(row.duration) + " s");
                node = Node::create();
                kind.set(node, start);
                node->runAction(kind.make(target, row.duration));
                Trace trace = stepUntilFinished(kind.read);

                EXPECT_EQ(trace.finishedOn, kind.isMove ? row.moveFinishesOn : row.othersFinishOn);
                ASSERT_EQ(trace.values.size(), static_cast<std::size_t>(trace.finishedOn));
                const float end = kind.relative ? start + target : target;
                EXPECT_EQ(trace.values.back(), end);
                const float stepSize = std::fabs(end - start) / (60.0f * row.duration);
                const float towards = end > start ? 1.0f : -1.0f;
                float before = start;
                for (std::size_t i = 0; i < trace.values.size(); ++i) {
                    const float moved = (trace.values[i] - before) * towards;
                    ASSERT_GE(moved, 0.0f) << "update " << i + 1 << " steps back to " << trace.values[i];
                    ASSERT_LE(moved, stepSize * 1.001f) << "update " << i + 1 << " jumps to " << trace.values[i];
                    ASSERT_GE((end - trace.values[i]) * towards, 0.0f)
                        << "update " << i + 1 << " passes the end: " << trace.values[i];
                    before = trace.values[i];
                }
            }
        }
    }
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

// Each step adds to the value the node has at that moment, and a By
// action's last step adds the rest of its delta to it: what other actions
// and outside changes did is kept, and the deltas still sum up.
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

    // After the jump come the rest of both deltas: 30 - 10 and 60 - 10 on
    // x, 60 - 10 on y.
    Trace trace = stepUntilFinished(positionX);
    EXPECT_EQ(trace.finishedOn, 61 - 11);
    EXPECT_NEAR(node->getPositionX(), 500.0f + 20.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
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

// A sequence gives each child its first update on the update after the
// previous child finished: children finishing on updates a, b, ... finish
// the sequence on update a + b + ... + 1. Each child ends on its exact value.
TEST_F(IntervalActionTest, SequenceHandsOverWithoutAnExtraUpdateAndEveryChildArrives)
{
    node->setPosition(100, 160);
    node->setScale(2);
    MoveBy* move = MoveBy::create(Vec2(200, 0), 0.5f); // done on update 30
    move->retain();
    struct Seen {
        int update = 0;
        Vec2 position;
        float rotation = 0;
        Vec2 scale;
        float opacity = 0;
    } seen;
    int update = 0;
    Sequence* sequence = Sequence::create(
        move, RotationBy::create(90, 0.25f), ScaleTo::create(3.0f, 0.25f), FadeOut::create(0.25f), // 15 each
        CallFunc::create(
            [&] {
                seen = {update, node->getPosition(), node->getRotation(), node->getScale(), node->getOpacity()};
            },
            0),
        nullptr);
    node->runAction(sequence);
    EXPECT_EQ(move->getTatget(), node);
    EXPECT_EQ(move->getReferenceCount(), 3); // the test, the pool, the sequence
    node->retain();                          // outlives the drain that settles the counts
    testsupport::drainPool();

    const int finishes = 30 + 15 + 15 + 15 + 1 + 1;
    for (update = 1; update <= finishes; ++update) {
        step();
        EXPECT_EQ(node->getActionMgr()->getActionCount(), 1) << "update " << update;
    }
    EXPECT_EQ(seen.update, finishes - 1);
    EXPECT_EQ(seen.position.x, 300.0f);
    EXPECT_EQ(seen.position.y, 160.0f);
    EXPECT_EQ(seen.rotation, 90.0f);
    EXPECT_EQ(seen.scale.x, 3.0f);
    EXPECT_EQ(seen.scale.y, 3.0f);
    EXPECT_EQ(seen.opacity, 0.0f);
    // Done on its last update: its children are already given back, and the
    // manager drops it on the next one.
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
        {"FadeIn", [](float d) { return FadeIn::create(d); }, opacity, 1},
        {"FadeOut", [](float d) { return FadeOut::create(d); }, opacity, 0},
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
