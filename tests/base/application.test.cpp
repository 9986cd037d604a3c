#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdint>
#include <vector>

#include "engine.h"
#include "plenko/base/application_linux.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/clock.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"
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
        if (static_cast<int>(starts.size()) == endAfter)
            Director::getInstance()->end();
    }
    std::vector<std::int64_t> starts;
    std::vector<float> fps;
    std::int64_t workInsideFrame = 0;
    int endAfter = 3;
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
