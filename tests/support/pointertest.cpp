/*
 * Adds a real mouse pointer to the engine fixture. The private display is set up once per process,
 * before the first engine connects to it. Teardown lets buttons go and runs a frame while the
 * engine still exists to receive the release.
 */
#include "pointertest.h"

#include "engine.h"
#include "input_display.h"
#include "plenko/base/director.h"
#include "plenko/base/glview.h"

using namespace plenko;

namespace testsupport {

void PointerTest::SetUp()
{
    static bool displayReady = false;
    if (!displayReady) {
        ASSERT_TRUE(usePrivateDisplay()) << "cannot start Xvfb";
        displayReady = true;
    }
    EngineTest::SetUp();
    Director* director = Director::getInstance();
    director->setShowDisplayStatus(false);
    pointer.attach(director->getGLView()->getWindow());
    pointer.moveTo(5, 5);
    runFrame();
}

void PointerTest::TearDown()
{
    if (pointer.anyHeld()) {
        pointer.releaseAll();
        runFrame();
    }
    EngineTest::TearDown();
}

} // namespace testsupport
