#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine.h"
#include "plenko/action/moveby.h"
#include "plenko/base/director.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/scheduler.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"

using namespace plenko;

namespace {

// A counter in microseconds that only the test moves.
struct FakeClock {
    static std::int64_t now;
    static std::int64_t counter() { return now; }
    static std::int64_t frequency() { return 1000000; }
    static void sleepZero() {}
};
std::int64_t FakeClock::now = 5000000;

// Records the delta time its per-frame update sees.
class DeltaScene : public Scene {
public:
    bool init() override
    {
        addScheduleUpdate();
        return true;
    }
    void update() override { seen.push_back(Director::getInstance()->getDeltaTime()); }
    std::vector<float> seen;
};

} // namespace

TEST(DeltaTime, RealSecondsBetweenTheLastTwoFrameStartsCappedAtAQuarter)
{
    testsupport::startEngine();
    Clock::setSource({FakeClock::counter, FakeClock::frequency, FakeClock::sleepZero});
    auto* scene = new DeltaScene;
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(Vec2(60, 0), 1.0f));
    int timedCalls = 0;
    director->getScheduler()->addSchedule([&] { ++timedCalls; }, 0.1f, 100, 1);

    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    testsupport::runFrame();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "only one frame has started";

    struct Step {
        std::int64_t micros; // from the previous frame's start
        float expected;
    };
    const Step steps[] = {
        {16667, 0.016667f}, {100000, 0.1f}, {250000, 0.25f}, {250001, 0.25f},
        {3000000, 0.25f},   {0, 0.0f},      {33000, 0.033f},
    };
    for (const Step& step : steps) {
        FakeClock::now += step.micros;
        testsupport::runFrame();
        EXPECT_NEAR(director->getDeltaTime(), step.expected, 1e-6f) << step.micros << " us";
        // Game code in the frame's update already sees this frame's value.
        EXPECT_EQ(scene->seen.back(), director->getDeltaTime());
    }

    // Actions and timed callbacks still count fixed steps of 1/60 s per
    // frame, however long the frames really took.
    const int frames = 1 + static_cast<int>(std::size(steps));
    EXPECT_NEAR(mover->getPositionX(), frames, 0.01f);
    EXPECT_EQ(timedCalls, frames / 6);
    Clock::restoreDefault();
}
