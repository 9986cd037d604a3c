// Eased actions and the actions that combine others, by their outcomes in
// the node's own action steps: every easing's curve against its formula,
// every easing on several durations (the update count and the exact end
// value of the action alone, the way there), and the combinators' timing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enginetest.h"
#include "plenko/action/actionmgr.h"
#include "plenko/action/callfunc.h"
#include "plenko/action/delaytime.h"
#include "plenko/action/ease.h"
#include "plenko/action/easing.h"
#include "plenko/action/fadeout.h"
#include "plenko/action/moveby.h"
#include "plenko/action/moveto.h"
#include "plenko/action/repeat.h"
#include "plenko/action/repeatforever.h"
#include "plenko/action/rotationby.h"
#include "plenko/action/scaleto.h"
#include "plenko/action/sequence.h"
#include "plenko/action/spawn.h"

using namespace plenko;

namespace {

// Pi from the standard library: the cosine of pi is -1.
const double kPi = std::acos(-1.0);

// The formulas in double precision with the standard library, to check the
// engine's float curves (its own sine table and power function) against.
double reference(Easing easing, double rate, double t)
{
    // c1 sets how far the Back curves swing past their ends, and c3 = c1 + 1 makes BackIn land on
    // c3 - c1 = 1 at t = 1. c4 and c5 turn the elastic arguments into angles: 10 t * c4 makes a
    // full wave every 0.3 of the time, 20 t * c5 every 0.225.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    // Four parabolas that meet at height 1, since n = d * d. At x = 1 / d the first gives n / (d *
    // d) = 1 and the second 0.25 + 0.75 = 1; the last reaches 0.015625 + 0.984375 = 1 at x = 1.
    // Changing one offset alone would tear the curve.
    auto bounce = [](double x) {
        const double n = 7.5625, d = 2.75;
        if (x < 1 / d)
            return n * x * x;
        if (x < 2 / d)
            return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
        if (x < 2.5 / d)
            return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
        return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
    };
    switch (easing) {
    case Easing::Linear:
        return t;
    case Easing::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case Easing::SineOut:
        return std::sin(t * kPi / 2);
    case Easing::SineInOut:
        return -(std::cos(kPi * t) - 1) / 2;
    case Easing::QuadIn:
        return t * t;
    case Easing::QuadOut:
        return 1 - (1 - t) * (1 - t);
    case Easing::QuadInOut:
        return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Easing::CubicIn:
        return t * t * t;
    case Easing::CubicOut:
        return 1 - std::pow(1 - t, 3);
    case Easing::CubicInOut:
        return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Easing::BackIn:
        return c3 * t * t * t - c1 * t * t;
    case Easing::BackOut:
        return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Easing::BackInOut:
        // Both halves give 0.5 at t = 0.5, so the branch point makes no jump.
        return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                       : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Easing::ElasticIn:
        return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
    case Easing::ElasticOut:
        // Only nearly 1 at the end: t = 1 gives 1 + 0.5 / 1024, about 1.0005. The test therefore
        // compares with this formula strictly between the ends and checks the ends on their own.
        return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
    case Easing::ElasticInOut:
        return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                       : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
    case Easing::BounceIn:
        // The In form is the Out form turned around in time and value.
        return 1 - bounce(1 - t);
    case Easing::BounceOut:
        return bounce(t);
    case Easing::BounceInOut:
        // Each half is a whole bounce at half size. For t = 0.25, bounce(0.5) is 0.765625, which
        // gives (1 - 0.765625) / 2 = 0.1171875.
        return t < 0.5 ? (1 - bounce(1 - 2 * t)) / 2 : (1 + bounce(2 * t - 1)) / 2;
    case Easing::RateIn:
        // Only the three Rate easings read rate; with rate 2 they match the Quad ones.
        return std::pow(t, rate);
    case Easing::RateOut:
        return 1 - std::pow(1 - t, rate);
    case Easing::RateInOut:
        return t < 0.5 ? std::pow(2 * t, rate) / 2 : 1 - std::pow(2 - 2 * t, rate) / 2;
    }
    // Reached only by a value without a case above. An easing added without its formula here would
    // be checked as if it were linear.
    return t;
}

std::vector<Easing> everyEasing()
{
    std::vector<Easing> all;
    // Relies on the enumerators being consecutive, with Linear first and RateInOut last. One added
    // outside that range would go untested.
    for (int e = static_cast<int>(Easing::Linear); e <= static_cast<int>(Easing::RateInOut); ++e)
        all.push_back(static_cast<Easing>(e));
    return all;
}

// Overshooting by design: the way there may leave 0 .. 1.
bool overshoots(Easing easing)
{
    // The Bounce easings are left out: they turn back on the way but stay within 0 .. 1.
    return easing == Easing::BackIn || easing == Easing::BackOut || easing == Easing::BackInOut ||
           easing == Easing::ElasticIn || easing == Easing::ElasticOut || easing == Easing::ElasticInOut;
}

// Gives each test a fresh node and steps its action manager by hand, so that time passes only in
// whole updates and results can be counted in them.
class EasingTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        node = Node::create();
    }

    // Steps node's actions until none is left: the x after each update,
    // and the update on which the last finished.
    std::vector<float> run(int* finishedOn, int limit = 1000)
    {
        std::vector<float> xs;
        for (int update = 1; update <= limit; ++update) {
            node->getActionMgr()->update();
            // A finished action is still counted on its last update and dropped during the next
            // one. An empty manager on update 8 therefore means the end came on update 7, and xs
            // then holds exactly 7 values. If actions are still left after limit updates,
            // finishedOn becomes -1.
            if (node->getActionMgr()->getActionCount() == 0) {
                *finishedOn = update - 1;
                return xs;
            }
            xs.push_back(node->getPositionX());
        }
        *finishedOn = -1;
        return xs;
    }

    Node* node = nullptr;
};

} // namespace

TEST(EaseCurve, EveryCurveFollowsItsFormulaAndEndsOnZeroAndOne)
{
    for (Easing easing : everyEasing()) {
        // Two rates for every easing: the curves that take no rate must give the same values for
        // both.
        for (float rate : {2.0f, 3.5f}) {
            SCOPED_TRACE(testing::Message() << "easing " << static_cast<int>(easing) << " rate " << rate);
            EaseCurve curve;
            curve.easing = easing;
            curve.rate = rate;
            // Exact comparisons, because an action has to start and end on its very values. Times
            // outside 0 .. 1 are held at the nearer end, also for the overshooting curves.
            EXPECT_EQ(curve.at(0.0f), 0.0f);
            EXPECT_EQ(curve.at(1.0f), 1.0f);
            EXPECT_EQ(curve.at(-0.5f), 0.0f);
            EXPECT_EQ(curve.at(1.5f), 1.0f);
            for (int i = 1; i < 40; ++i) {
                // Steps of 1/40 include t = 0.5 (i = 20), where the InOut formulas change branch.
                const float t = i / 40.0f;
                // The sine table's 0.005-degree steps and float arithmetic.
                EXPECT_NEAR(curve.at(t), reference(easing, rate, t), 2e-4) << "t " << t;
            }
        }
    }
}

// Every easing on moves of several durations: as many updates as the move
// alone, the end exact, and the way there the easing of the time.
TEST_F(EasingTest, AnEasedActionTakesItsUpdatesEndsExactlyAndFollowsItsCurveOnTheWay)
{
    for (float duration : {0.1f, 0.5f, 1.0f, 2.0f}) {
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(Vec2(100, 0), duration));
        // The unwrapped move sets the expected count, so the test holds no update numbers of its
        // own.
        int plainEnd = 0;
        run(&plainEnd);
        for (Easing easing : everyEasing()) {
            SCOPED_TRACE(testing::Message() << "easing " << static_cast<int>(easing) << ", " << duration << " s");
            node->setPosition(0, 0);
            node->runAction(Ease::create(MoveTo::create(Vec2(100, 0), duration), easing));
            int finishedOn = 0;
            const std::vector<float> xs = run(&finishedOn);
            EXPECT_EQ(finishedOn, plainEnd);
            ASSERT_FALSE(xs.empty());
            EXPECT_EQ(xs.back(), 100.0f) << "exactly on its end";
            EaseCurve curve;
            // Neither this curve nor the action above is given a rate, so the Rate easings agree
            // only if both defaults do.
            curve.easing = easing;
            float time = 0.0f;
            // Leaves out the last update, which sets the end value itself and was compared exactly
            // above.
            for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
                // Adds up the float step as the updates do; computing k / 60 afresh would round
                // differently.
                time += 1.0f / 60.0f;
                EXPECT_NEAR(xs[k], 100.0f * curve.at(time / duration), 1e-3f) << "update " << k + 1;
                if (!overshoots(easing)) {
                    // Over a distance of 100 the range 0 .. 1 of the curve becomes 0 .. 100.
                    EXPECT_TRUE(xs[k] >= 0.0f && xs[k] <= 100.0f) << xs[k];
                }
            }
        }
    }
}

TEST_F(EasingTest, EveryKindOfActionTakesAnEasing)
{
    node->setRotation(0);
    // Four actions at once, each on a property of its own, so none disturbs what another is
    // measured by.
    node->runAction(Ease::create(RotationBy::create(90.0f, 0.5f), Easing::QuadIn));
    node->runAction(Ease::create(ScaleTo::create(3.0f, 0.5f), Easing::CubicOut));
    node->runAction(Ease::create(FadeOut::create(0.5f), Easing::SineIn, 2.0f));
    node->runAction(Ease::create(MoveBy::create(Vec2(0, 50), 0.5f), Easing::RateIn, 3.0f));
    for (int i = 0; i < 15; ++i)
        node->getActionMgr()->update();
    // Half way in time: each at its easing's half-way value.
    EaseCurve quad{Easing::QuadIn, 2.0f};
    EaseCurve cubicOut{Easing::CubicOut, 2.0f};
    EaseCurve rate{Easing::RateIn, 3.0f};
    // 15 updates of 1/60 s are 0.25 s of 0.5 s, so half is about 0.5. That expects a rotation of
    // 90 * 0.25 = 22.5, a scale of 1 + 2 * 0.875 = 2.75 and a y of 50 * 0.125 = 6.25.
    const float half = 15 * (1.0f / 60.0f) / 0.5f;
    EXPECT_NEAR(node->getRotation(), 90.0f * quad.at(half), 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 1.0f + 2.0f * cubicOut.at(half), 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 50.0f * rate.at(half), 1e-3f);
    // With the 15 before, 45 updates are well past the 0.5 s, so every action has set its exact
    // end.
    for (int i = 0; i < 30; ++i)
        node->getActionMgr()->update();
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 0.0f);
    EXPECT_EQ(node->getPositionY(), 50.0f);
}

TEST_F(EasingTest, ACallbackAfterADelayOfHalfASecondComesOnUpdate30)
{
    int calledOn = 0;
    int update = 0;
    // The callback captures update by reference and so records the loop counter at the moment it
    // is called; update has to be declared before the loop for this.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calledOn = update; }, 0)));
    for (update = 1; update <= 40; ++update)
        node->getActionMgr()->update();
    // 0.5 s * 60 = 30: handing over from the delay to the callback costs no extra update.
    EXPECT_EQ(calledOn, 30);
}

TEST_F(EasingTest, ARepeatedMoveGoesThatFarAndARepeatedSequenceRunsWhole)
{
    node->runAction(Repeat::create(MoveBy::create(Vec2(10, 0), 0.1f), 3));
    int finishedOn = 0;
    std::vector<float> xs = run(&finishedOn);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    // Three moves of 7 updates each (0.1 s ends past its duration), run as
    // a sequence of three would be: 3 x 7 + 1.
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(Vec2(10, 0), 0.1f), MoveBy::create(Vec2(10, 0), 0.1f),
                                     MoveBy::create(Vec2(10, 0), 0.1f)));
    int sequenceEnd = 0;
    run(&sequenceEnd);
    // Repeating must take no more or fewer updates than writing the same moves out in a sequence.
    EXPECT_EQ(finishedOn, sequenceEnd);

    // A sequence there and back, twice: it keeps its children to run again.
    node->setPosition(0, 0);
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(MoveBy::create(Vec2(10, 0), 0.1f), CallFunc::create([&] { ++calls; }, 0),
                                        MoveBy::create(Vec2(-10, 0), 0.1f)),
                       2));
    run(&finishedOn);
    // One call per round; a sequence that lost its children after the first round would leave this
    // at 1.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(EasingTest, RepeatForeverGoesOnUntilStopped)
{
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(Vec2(5, 0), 0.05f), MoveBy::create(Vec2(-5, 0), 0.05f), CallFunc::create([&] { ++calls; }, 0))));
    // 600 updates are 10 s. The bounds are checked on each one, so a position that drifted from
    // round to round would be caught.
    for (int i = 0; i < 600; ++i) {
        node->getActionMgr()->update();
        ASSERT_GE(node->getPositionX(), -1e-4f);
        ASSERT_LE(node->getPositionX(), 5.0f + 1e-4f);
    }
    // More than 50 rounds in 600 updates means that a round takes fewer than 12 on average, its
    // two moves of 0.05 s and the call included.
    EXPECT_GT(calls, 50);
    EXPECT_EQ(node->getActionMgr()->getActionCount(), 1);
}

TEST_F(EasingTest, ASpawnRunsSideBySideAndEndsWithItsLongest)
{
    node->runAction(Spawn::create(MoveBy::create(Vec2(20, 0), 0.5f), RotationBy::create(45.0f, 1.0f)));
    int both = 0;
    run(&both);
    // The same turn alone shows how long the spawn should take. It starts from the 45 degrees the
    // spawn left, hence the 90 at the end.
    node->runAction(RotationBy::create(45.0f, 1.0f));
    int turnAlone = 0;
    run(&turnAlone);
    EXPECT_EQ(both, turnAlone);
    EXPECT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
}
