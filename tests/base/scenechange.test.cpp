/*
 * Changes scene from inside seven kinds of engine callback and checks that the scene being left
 * stays alive until its own code has returned. Each case starts a LeavingScene, runs a frame, arms
 * one callback and runs frames until leave() has finished. The results go into a Record outside
 * the scene, because the scene should be gone by the time they are read. All cases share one
 * Director, pointer and keyboard, so each lets go of what it pressed before the next begins.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine.h"
#include "localhttpserver.h"
#include "plenko/action/callfunc.h"
#include "plenko/base/director.h"
#include "plenko/base/eventdispatcher.h"
#include "plenko/base/eventkeybord.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/scheduler.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"
#include "plenko/node/scene.h"
#include "pointertest.h"
#include "xtest_keyboard.h"

using namespace plenko;

namespace {

class NextScene : public Scene {
public:
    bool init() override { return true; }
    void draw() override
    {
        ++draws;
        Scene::draw();
    }
    int draws = 0;
};

// What the test sees of a leaving scene, kept outside it.
struct Record {
    bool destroyed = false;
    bool left = false;
    bool aliveAfterTheCall = false;
};

// A scene that replaces itself from one of its own callbacks, then goes on
// using itself and its child: under AddressSanitizer any use of a scene
// destroyed by the call is a failure.
class LeavingScene : public Scene {
public:
    // The record must outlive the scene, since the destructor writes to it.
    explicit LeavingScene(Record* record) : record(record) {}
    ~LeavingScene() override { record->destroyed = true; }

    bool init() override
    {
        marker = Node::create();
        addChild(marker);
        return true;
    }
    void update() override
    {
        if (onUpdate)
            onUpdate();
    }

    // What every caller does: change scene, then carry on.
    void leave()
    {
        // A callback may fire more than once; only the first call changes the scene, so one record
        // describes one change.
        if (record->left)
            return;
        Director::getInstance()->runWithScene(new NextScene);
        // Reading record is already a use of this object, and the rotation below touches its
        // child, so both must still be in memory here.
        record->aliveAfterTheCall = !record->destroyed;
        marker->setRotation(marker->getRotation() + 1.0f);
        // Set last, because the test's loop stops on this flag: it means that leave() ran to its
        // end.
        record->left = true;
    }

    Record* record;
    Node* marker = nullptr;
    std::function<void()> onUpdate;
};

class SceneChange : public testsupport::PointerTest {
protected:
    testsupport::XTestKeyboard keyboard;
};

} // namespace

// Whatever calls runWithScene, the old scene outlives the call (its code is
// still running), is gone by the end of that frame, and the new scene is
// the one drawn from then on.
TEST_F(SceneChange, RunWithSceneIsSafeFromEveryKindOfCallback)
{
    // Declared ahead of the cases because the HTTP one captures it by reference.
    testsupport::LocalHttpServer server([](const testsupport::HttpExchange&) { return testsupport::HttpReply(200); });
    struct Case {
        const char* caller;
        std::function<void(LeavingScene*)> arm;
    };
    const Case cases[] = {
        {"per-frame update",
         [](LeavingScene* scene) {
             scene->onUpdate = [scene] { scene->leave(); };
             scene->addScheduleUpdate();
         }},
        {"timed callback",
         [](LeavingScene* scene) {
             Director::getInstance()->getScheduler()->addSchedule([scene] { scene->leave(); }, 0.0f);
         }},
        {"touch",
         [this](LeavingScene* scene) {
             EventTouchListener* listener = EventTouchListener::create(scene->marker);
             listener->onTouchBegan = [scene](Node*, Event*) {
                 scene->leave();
                 return true;
             };
             Director::getInstance()->getEventDispatcher()->addEventListener(TOUCH, listener);
             pointer.moveTo(100, 100);
             pointer.press();
         }},
        {"key",
         [this](LeavingScene* scene) {
             EventKeyBord* listener = EventKeyBord::create(scene->marker);
             listener->onKeyPressed = [scene](Node*, KeyCode) { scene->leave(); };
             Director::getInstance()->getEventDispatcher()->addEventListener(KEYBOARD, listener);
             keyboard.press("space");
         }},
        {"action",
         [](LeavingScene* scene) { scene->marker->runAction(CallFunc::create([scene] { scene->leave(); }, 0.0f)); }},
        {"HTTP answer",
         [&server](LeavingScene* scene) {
             HttpRequest* request = HttpRequest::create(server.url("/"), GET);
             request->setCallback([scene](HttpRequest*, HttpRespone*) { scene->leave(); });
             HttpClient::getInstance()->send(request);
         }},
        {"main-thread function",
         [](LeavingScene* scene) { Director::getInstance()->addFuncToMainThread([scene] { scene->leave(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        Record record;
        LeavingScene* scene = new LeavingScene(&record);
        Director::getInstance()->runWithScene(scene);
        // One frame runs before arming, so the scene is in place and init() has created the marker
        // that several cases attach to.
        testsupport::runFrame();
        c.arm(scene);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Input and the HTTP answer come from outside this loop, so it keeps running frames with a
        // short sleep between them, for 30 seconds at most.
        while (!record.left && std::chrono::steady_clock::now() < deadline) {
            testsupport::runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(record.left) << "the callback never ran";
        EXPECT_TRUE(record.aliveAfterTheCall);
        // The loop ended right after the frame in which left was set, so the old scene gets no
        // extra frame to disappear in.
        EXPECT_TRUE(record.destroyed) << "the old scene outlived the frame of the change";
        NextScene* next = static_cast<NextScene*>(Director::getInstance()->getRunningScene());
        // The cast relies on leave() having installed a NextScene. The difference over one frame
        // is compared, since the new scene may already have been drawn.
        const int drawsBefore = next->draws;
        testsupport::runFrame();
        EXPECT_EQ(next->draws, drawsBefore + 1);
        // A button or key still down would carry over into the next case; the frame after the
        // releases lets the engine take them in first.
        if (pointer.held())
            pointer.release();
        if (std::string(c.caller) == "key")
            keyboard.release("space");
        testsupport::runFrame();
    }
}
