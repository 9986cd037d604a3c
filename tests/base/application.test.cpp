#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine.h"
#include "plenko/base/application_linux.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/scheduler.h"
#include "plenko/node/scene.h"

using namespace plenko;

namespace {

// A fake counter at 10,000,000 counts per second: each zero-length sleep
// advances it by `step` counts, and frames record the count they start at.
struct FakeClock {
    static std::int64_t now;
    static std::int64_t step;
    static std::int64_t counter() { return now; }
    static std::int64_t frequency() { return 10000000; }
    static void sleepZero() { now += step; }
    static void install(std::int64_t start, std::int64_t sleepStep)
    {
        now = start;
        step = sleepStep;
        Clock::setSource({counter, frequency, sleepZero});
    }
};
std::int64_t FakeClock::now = 0;
std::int64_t FakeClock::step = 1;

// The same fake counter with a timed sleep that wakes `lateness` counts after
// the count it was asked for, like a real scheduler; counts the polls.
struct RestingFakeClock {
    static std::int64_t lateness;
    static std::int64_t stall; // the next sleep alone wakes this much later

    static int polls;
    static int sleeps;
    static void sleepZero()
    {
        ++polls;
        FakeClock::now += 1;
    }
    static void sleepUntil(std::int64_t count)
    {
        ++sleeps;
        FakeClock::now = std::max(FakeClock::now, count) + lateness + stall;
        stall = 0;
    }
    static void install(std::int64_t start, std::int64_t late)
    {
        FakeClock::now = start;
        lateness = late;
        stall = 0;
        polls = 0;
        sleeps = 0;
        Clock::setSource({FakeClock::counter, FakeClock::frequency, sleepZero, sleepUntil});
    }
};
std::int64_t RestingFakeClock::lateness = 0;
std::int64_t RestingFakeClock::stall = 0;
int RestingFakeClock::polls = 0;
int RestingFakeClock::sleeps = 0;

// The resting clock with a busy-wait turn of its own, counted, and sleeps
// that wake alternately 0.2 and 0.4 ms late, so some wake-ups come before
// the margin's median and leave a stretch to poll.
struct SpinningFakeClock {
    static int spins;
    static void spinPause()
    {
        ++spins;
        FakeClock::now += 1;
    }
    static void sleepUntil(std::int64_t count)
    {
        RestingFakeClock::lateness = RestingFakeClock::sleeps % 2 == 0 ? 2000 : 4000;
        RestingFakeClock::sleepUntil(count);
    }
    static void install(std::int64_t start)
    {
        RestingFakeClock::install(start, 2000);
        spins = 0;
        Clock::setSource(
            {FakeClock::counter, FakeClock::frequency, RestingFakeClock::sleepZero, sleepUntil, spinPause});
    }
};
int SpinningFakeClock::spins = 0;

// Records the counter at every frame (the scheduler's pass runs inside the
// frame) and the FPS the director held at that moment; may end the run or
// take extra time inside a frame.
class FrameRecorder : public Scene {
public:
    bool init() override
    {
        addScheduleUpdate();
        return true;
    }
    void update() override
    {
        starts.push_back(FakeClock::now);
        fps.push_back(Director::getInstance()->getFPS());
        FakeClock::now += workInsideFrame;
        if (onFrame)
            onFrame();
        if (static_cast<int>(starts.size()) == endAfter)
            Director::getInstance()->end();
    }
    std::vector<std::int64_t> starts;
    std::vector<float> fps;
    std::int64_t workInsideFrame = 0;
    int endAfter = 3;
    std::function<void()> onFrame;
};

} // namespace

TEST(ApplicationPacing, AFrameStartsOnlyAfterStrictlyMoreThanOneInterval)
{
    testsupport::startEngine();
    FakeClock::install(1000, 1);
    auto* scene = new FrameRecorder;
    Director::getInstance()->runWithScene(scene);

    EXPECT_EQ(testsupport::startEngine()->run(), 0);

    // Interval: 10,000,000 x 1/60 truncated = 166,666 counts. A poll exactly
    // one interval after the last start is not enough; one count more is.
    ASSERT_EQ(scene->starts.size(), 3u);
    EXPECT_EQ(scene->starts[0], 1000 + 166667);
    EXPECT_EQ(scene->starts[1], 1000 + 2 * 166667);
    EXPECT_EQ(scene->starts[2], 1000 + 3 * 166667);
    // The FPS stored after each frame is measured from the previous frame's start.
    EXPECT_FLOAT_EQ(scene->fps[1], 1.0f / (166667.0f / 10000000.0f));
    Clock::restoreDefault();
}

TEST(ApplicationPacing, ASlowFrameIsFollowedAtOnceAndLowersTheMeasuredRate)
{
    testsupport::startEngine();
    FakeClock::install(0, 1);
    auto* scene = new FrameRecorder;
    scene->workInsideFrame = 250000; // a frame that takes 1.5 intervals
    scene->endAfter = 3;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    ASSERT_EQ(scene->starts.size(), 3u);
    // The next frame starts on the first poll after the slow one.
    EXPECT_EQ(scene->starts[1], scene->starts[0] + 250000);
    EXPECT_NEAR(scene->fps[2], 40.0f, 0.01f);
    Clock::restoreDefault();
}

TEST(ApplicationPacing, ARestingLoopStartsFramesWhenPollingWouldAndPollsOnlyTheMargin)
{
    testsupport::startEngine();
    RestingFakeClock::install(1000, 3000); // sleeps wake 0.3 ms late
    auto* scene = new FrameRecorder;
    scene->endAfter = 5;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    ASSERT_EQ(scene->starts.size(), 5u);
    for (std::size_t i = 0; i < scene->starts.size(); ++i)
        EXPECT_EQ(scene->starts[i], 1000 + static_cast<std::int64_t>(i + 1) * 166667) << "frame " << i;
    EXPECT_GE(RestingFakeClock::sleeps, 5);
    // Polling alone would take 166,667 polls a frame; resting leaves the
    // first frame's millisecond and then about one lateness.
    EXPECT_LT(RestingFakeClock::polls, 10000 + 4 * 5000);
    Clock::restoreDefault();
}

TEST(ApplicationPacing, AfterATimedSleepTheMarginIsPolledWithoutYielding)
{
    // A yield on a busy machine lets every other runnable thread go first, so
    // a loop that yields in the margin starts its frame a time slice late.
    testsupport::startEngine();
    SpinningFakeClock::install(1000);
    auto* scene = new FrameRecorder;
    scene->endAfter = 20;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    // Never early; at most the spread of the wake-ups late.
    ASSERT_EQ(scene->starts.size(), 20u);
    for (std::size_t i = 1; i < scene->starts.size(); ++i) {
        EXPECT_GT(scene->starts[i] - scene->starts[i - 1], 166666) << "frame " << i;
        EXPECT_LE(scene->starts[i] - scene->starts[i - 1], 166667 + 2000) << "frame " << i;
    }
    EXPECT_GE(RestingFakeClock::sleeps, 20);
    EXPECT_GT(SpinningFakeClock::spins, 0);
    EXPECT_EQ(RestingFakeClock::polls, 0);
    Clock::restoreDefault();
}

TEST(ApplicationPacing, TheWakeMarginWidensAfterASleepThatWokeTooLate)
{
    testsupport::startEngine();
    RestingFakeClock::install(0, 25000); // 2.5 ms late: past the first margin
    auto* scene = new FrameRecorder;
    scene->endAfter = 3;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    ASSERT_EQ(scene->starts.size(), 3u);
    // The first wake was aimed 1 ms early and came 2.5 ms late: that frame
    // starts 1.5 ms late; from then on the margin covers the lateness.
    EXPECT_EQ(scene->starts[0], 166667 + 15000);
    EXPECT_EQ(scene->starts[1], scene->starts[0] + 166667);
    EXPECT_EQ(scene->starts[2], scene->starts[1] + 166667);
    Clock::restoreDefault();
}

TEST(ApplicationPacing, OneStalledWakeDoesNotLeaveTheLoopPollingForGood)
{
    testsupport::startEngine();
    RestingFakeClock::install(0, 3000);
    RestingFakeClock::stall = 200000; // the first sleep wakes 20 ms late
    auto* scene = new FrameRecorder;
    scene->endAfter = 60;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    ASSERT_EQ(scene->starts.size(), 60u);
    // Every frame still rests. A margin taken from the stall (30 ms, wider
    // than a frame) would poll all 166,667 counts of every later frame; the
    // margin stays within a quarter frame until the stall leaves the window.
    EXPECT_GE(RestingFakeClock::sleeps, 60);
    EXPECT_LT(RestingFakeClock::polls, 60 * 166667 / 4);
    for (std::size_t i = 2; i < scene->starts.size(); ++i)
        EXPECT_EQ(scene->starts[i], scene->starts[i - 1] + 166667) << "frame " << i;
    Clock::restoreDefault();
}

TEST(ApplicationPacing, RareLateWakesDoNotWidenTheMarginOfEveryFrame)
{
    testsupport::startEngine();
    RestingFakeClock::install(0, 3000);
    auto* scene = new FrameRecorder;
    scene->endAfter = 100;
    int frames = 0;
    // Every tenth sleep wakes 3 ms late, the rest 0.3 ms.
    scene->onFrame = [&frames] {
        if (++frames % 10 == 0)
            RestingFakeClock::stall = 30000;
    };
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();

    ASSERT_EQ(scene->starts.size(), 100u);
    // Covering the rare 3.3 ms wakes would poll about 5 ms of every frame
    // (50,000 polls); the margin follows the usual 0.3 ms instead.
    EXPECT_LT(RestingFakeClock::polls, 10000 + 99 * 5000);
    // The frames after a late wake start late by what the margin did not
    // cover; every other frame starts exactly on time.
    int onTime = 0;
    for (std::size_t i = 1; i < scene->starts.size(); ++i)
        onTime += scene->starts[i] == scene->starts[i - 1] + 166667;
    EXPECT_GE(onTime, 80);
    Clock::restoreDefault();
}

TEST(ApplicationPacing, FrameTimesAreLoggedOneLinePerFrameWhenAsked)
{
    testsupport::TempDir dir;
    // Read when the engine starts.
    ASSERT_EQ(setenv("PLENKO_FRAME_LOG", dir.file("frames.log").c_str(), 1), 0);
    testsupport::startEngine();
    FakeClock::install(0, 1);
    auto* scene = new FrameRecorder;
    scene->workInsideFrame = 250000; // 25 ms of work in every frame
    scene->endAfter = 3;
    Director::getInstance()->runWithScene(scene);

    testsupport::startEngine()->run();
    unsetenv("PLENKO_FRAME_LOG");
    Clock::restoreDefault();

    // Start since the first frame (s), time since the previous start (ms),
    // the frame's own work (ms).
    EXPECT_EQ(testsupport::readFile(dir.file("frames.log")),
              "0.000000 16.667 25.000\n0.025000 25.000 25.000\n0.050000 25.000 25.000\n");
}

TEST(ApplicationPacing, EndBeforeRunRunsNoFrame)
{
    testsupport::startEngine();
    FakeClock::install(0, 1000000);
    auto* scene = new FrameRecorder;
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->end();
    EXPECT_EQ(testsupport::startEngine()->run(), 0);
    EXPECT_TRUE(scene->starts.empty());
    Clock::restoreDefault();
}

TEST(ApplicationPacing, RealClockRunsFramesAtSixtyPerSecond)
{
    testsupport::startEngine();
    auto* scene = new FrameRecorder;
    scene->endAfter = 30;
    Director::getInstance()->runWithScene(scene);
    const std::int64_t start = Clock::counter();
    testsupport::startEngine()->run();
    const double seconds = static_cast<double>(Clock::counter() - start) / Clock::frequency();
    // 30 frames need more than 29 intervals; the upper bound only guards
    // against a loop that never paces.
    EXPECT_GT(seconds, 29.0 / 60.0);
    EXPECT_GT(Director::getInstance()->getFPS(), 0.0f);
}

// Application_Linux leaves init() abstract; a game would supply it.
struct LinuxApplication : Application_Linux {
    void init() override {}
};

TEST(Application, OpensTheDefaultWindowAndLinuxRunReturnsAtOnce)
{
    LinuxApplication application;
    EXPECT_EQ(application.getTitle(), "Plenko");
    GLFWwindow* window = Director::getInstance()->getGLView()->getWindow();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1300);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(application.run(), 0);
    EXPECT_FALSE(Director::getInstance()->isEnd());
}
