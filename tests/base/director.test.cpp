#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "access/director_access.h"
#include "engine.h"
#include "logcapture.h"
#include "misuse.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"
#include "plenko/base/scheduler.h"
#include "plenko/node/scene.h"

using namespace plenko;

namespace {

std::vector<std::string> g_steps;

// Autoreleased straight after new, so the pool holds the only reference and the destructor runs
// when the pool lets go.
class DrainWitness : public Ref {
public:
    ~DrainWitness() override { g_steps.push_back("drain"); }
};

// A scene that reports the frame steps it can see: its per-frame update
// (the scheduler's pass), its drawing, and the end-of-frame drain.
class StepScene : public Scene {
public:
    bool init() override
    {
        addScheduleUpdate();
        g_steps.push_back("init");
        return true;
    }
    void update() override { g_steps.push_back("update"); }
    void draw() override
    {
        g_steps.push_back("draw");
        (new DrainWitness)->autorelease();
        Scene::draw();
    }
    ~StepScene() override { g_steps.push_back("destroyed"); }
};

class RefusingScene : public Scene {
public:
    bool init() override { return false; }
};

// Asks for the instance on every call: some tests release the director, and a pointer kept from
// before would dangle.
Director* director()
{
    return Director::getInstance();
}

} // namespace

TEST(Director, StartsWithNoMeasurementsAndTheApplicationsWindowSize)
{
    testsupport::startEngine(360, 640);
    EXPECT_EQ(director()->getFPS(), 0.0f);
    EXPECT_EQ(director()->getRenderTime(), 0.0f);
    EXPECT_EQ(director()->getWindowSize().x, 360.0f);
    EXPECT_EQ(director()->getWindowSize().y, 640.0f);
    EXPECT_TRUE(director()->isShowDisplayStatus());
    EXPECT_FALSE(director()->isEnd());
}

TEST(Director, RunsTheFrameStepsInTheirOrder)
{
    testsupport::startEngine();
    director()->runWithScene(new StepScene);
    director()->addFuncToMainThread([] { g_steps.push_back("queued 1"); });
    director()->addFuncToMainThread([] { g_steps.push_back("queued 2"); });
    // Drops the "init" that runWithScene records during the call itself; otherwise the expected
    // list would have to begin with it.
    g_steps.clear();

    testsupport::runFrame();

    EXPECT_EQ(g_steps, (std::vector<std::string>{"queued 1", "queued 2", "update", "draw", "drain"}));
    EXPECT_GT(director()->getRenderTime(), 0.0f);
    g_steps.clear();
    testsupport::runFrame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"update", "draw", "drain"})) << "the queue was emptied";
}

// A callback scheduled in main() before the first scene goes with the first
// scene change, as every timed callback does: that one is said, once; a
// later scene change dropping a scene's own callbacks is the rule and says
// nothing.
// A callback scheduled in main() before the first scene belongs to no
// scene: the first scene keeps it and it fires on its time; what is
// scheduled once a scene runs goes at the next scene change, as always.
TEST(Director, CallbacksScheduledBeforeTheFirstSceneFireOnTheirTime)
{
    testsupport::startEngine();
    int early = 0;
    int scenes = 0;
    director()->getScheduler()->addSchedule([&early] { ++early; }, 1.0f / 30.0f);
    testsupport::LogCapture log;
    director()->runWithScene(new StepScene);
    testsupport::runFrames(5);
    EXPECT_EQ(early, 1);
    director()->getScheduler()->addSchedule([&scenes] { ++scenes; }, 1.0f / 30.0f);
    director()->runWithScene(new StepScene);
    testsupport::runFrames(5);
    EXPECT_EQ(scenes, 0) << "the first scene's own callback went with it";
    EXPECT_EQ(log.err(), "");
}

TEST(Director, ReplacingTheSceneFromInsideAFrameClearsItsSchedulesAndReleasesItAtTheDrain)
{
    testsupport::startEngine();
    director()->runWithScene(new StepScene);
    int oldCallbacks = 0;
    director()->getScheduler()->addSchedule([&oldCallbacks] { ++oldCallbacks; }, 0.0f, 100, 1);
    // A timed callback that changes scene, as a button callback would.
    director()->getScheduler()->addSchedule([] { Director::getInstance()->runWithScene(new StepScene); }, 0.0f, 1, 2);
    g_steps.clear();

    testsupport::runFrame();

    // The old scene outlived the call and went with the frame's drain, before
    // what the new one gave up later in the frame; the new one drew in the
    // same frame.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"update", "init", "draw", "destroyed", "drain"}));
    // The counter ran once, in the same frame as the change of scene; its remaining repeats went
    // with the old scene's schedules.
    EXPECT_EQ(oldCallbacks, 1);
    g_steps.clear();
    testsupport::runFrame();
    EXPECT_EQ(oldCallbacks, 1) << "the old scene's timed callback does not run again";
    EXPECT_EQ(g_steps, (std::vector<std::string>{"update", "draw", "drain"})) << "one per-frame entry: the new scene's";
}

TEST(Director, EndDuringAFrameLetsTheFrameFinish)
{
    testsupport::startEngine();
    director()->runWithScene(new StepScene);
    // Queued functions run before the update, so the end is requested with the whole rest of the
    // frame still to come.
    director()->addFuncToMainThread([] { Director::getInstance()->end(); });
    g_steps.clear();
    testsupport::runFrame();
    EXPECT_TRUE(director()->isEnd());
    EXPECT_EQ(g_steps, (std::vector<std::string>{"update", "draw", "drain"}));
}

TEST(DirectorDeathTest, ASceneWhoseInitFailsStopsTheRunNamingItsClass)
{
    testsupport::startEngine();
    EXPECT_MISUSE(director()->runWithScene(new RefusingScene),
                  "(anonymous namespace)::RefusingScene::init() returned false in Director::runWithScene: a scene that "
                  "fails to set up cannot run; return true from init() once the scene is ready");
}

TEST(Director, ReleasingTheDirectorReleasesTheSceneAndDrainsThePool)
{
    testsupport::startEngine();
    director()->runWithScene(new StepScene);
    (new DrainWitness)->autorelease();
    g_steps.clear();
    // No frame has run, so the single "drain" comes from the witness pooled above, and it precedes
    // the scene's destruction.
    director()->release();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"drain", "destroyed"}));
}

// A scene whose destruction hands an object to the pool, as a button's
// listener does.
class AutoreleasingScene : public Scene {
public:
    ~AutoreleasingScene() override { (new DrainWitness)->autorelease(); }
};

TEST(Director, ObjectsGivenUpWhileTheSceneIsReleasedAreDrainedToo)
{
    testsupport::startEngine();
    director()->runWithScene(new AutoreleasingScene);
    g_steps.clear();
    director()->release();
    // The witness enters the pool only while the scene is being destroyed, after the drain that
    // precedes it. With that one drain alone the list would still be empty here, so the pool has
    // to be emptied again after the scene goes.
    EXPECT_EQ(g_steps, std::vector<std::string>{"drain"});
}
