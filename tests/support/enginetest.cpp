#include "enginetest.h"

#include <limits>

#include "engine.h"
#include "plenko/base/director.h"

using namespace plenko;

namespace testsupport {

namespace {

// Reads the back buffer when drawn: as the scene's last child it sees the
// whole frame before the buffers are swapped.
class FrameProbe : public Node {
public:
    void draw() override
    {
        frame = readBackBuffer();
        Node::draw();
    }
    Frame frame;
};

} // namespace

void EngineTest::SetUp()
{
    startEngine();
    scene = new Scene;
    Director::getInstance()->runWithScene(scene);
}

void EngineTest::TearDown()
{
    endEngine();
}

Frame EngineTest::drawFrame()
{
    Scene* running = Director::getInstance()->getRunningScene();
    FrameProbe* probe = new FrameProbe;
    running->addChild(probe, std::numeric_limits<int>::max());
    runFrame();
    running->removeChild(probe, true);
    Frame frame = std::move(probe->frame);
    probe->release();
    EXPECT_TRUE(frame.captured()) << "the probe was not drawn";
    return frame;
}

} // namespace testsupport
