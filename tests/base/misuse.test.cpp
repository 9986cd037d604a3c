#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include "engine.h"
#include "logcapture.h"
#include "misuse.h"
#include "plenko/base/director.h"
#include "plenko/base/log.h"
#include "plenko/base/ref.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"

using namespace plenko;

// Outside any namespace, so the reports show the plain class name a game's
// own class would have.
class Coin : public Ref {};

// Releases itself from its destructor: a release() on a count of 0 while
// the object still exists.
class SelfReleasing : public Ref {
public:
    ~SelfReleasing() override { release(); }
};

namespace {

// The mistake under test: release() on an object that is already gone. The
// engine names it before touching the object; a sanitizer build's check of
// the object's type at the call would read the freed memory first and stop
// there instead.
__attribute__((no_sanitize("vptr"))) void releaseAgain(Ref* gone)
{
    gone->release();
}

const char* const kBeforeWindowTail =
    " created before the window: construct the Application (Application_Win32) before making textures, sprites or "
    "labels";

// Texture2D's own case is with its tests.
TEST(MisuseDeathTest, MakingSpritesOrLabelsBeforeTheWindowNamesWhatWasMade)
{
    testsupport::TempDir dir;
    EXPECT_MISUSE(Sprite::create("p.png"), std::string("Sprite") + kBeforeWindowTail);
    EXPECT_MISUSE(Text::create("score"), std::string("Text") + kBeforeWindowTail);
}

// The stop's line is an Error: every level but None lets it through, and
// under None the process still stops.
TEST(MisuseDeathTest, TheStopLineIsWrittenAtEveryLevelButNone)
{
    const std::string line = std::string("Sprite") + kBeforeWindowTail;
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        SCOPED_TRACE(static_cast<int>(level));
        EXPECT_MISUSE(
            {
                setLogLevel(level);
                Sprite::create("p.png");
            },
            line);
    }
    EXPECT_EXIT(
        {
            setLogLevel(LogLevel::None);
            Sprite::create("p.png");
        },
        ::testing::KilledBySignal(SIGABRT), ::testing::Not(::testing::HasSubstr("created before the window")));
}

TEST(MisuseDeathTest, RunWithSceneBeforeTheApplication)
{
    EXPECT_MISUSE(Director::getInstance()->runWithScene(new Scene),
                  "Director::runWithScene called before the application exists: construct the Application "
                  "(Application_Win32) first, then hand it the first scene");
}

TEST(MisuseDeathTest, OneReleaseTooManyNamesTheClass)
{
    EXPECT_MISUSE(
        {
            Coin* coin = new Coin;
            coin->release();
            releaseAgain(coin);
        },
        "Coin released with a reference count of 0: call release() once per retain() and once for an object made "
        "with new; objects from create() are released by the autorelease pool unless retained");
    EXPECT_MISUSE(
        {
            Ref* ref = new Ref;
            ref->retain();
            ref->release();
            ref->release();
            releaseAgain(ref);
        },
        "Ref released with a reference count of 0: call release() once per retain() and once for an object made "
        "with new; objects from create() are released by the autorelease pool unless retained");
    EXPECT_MISUSE((new SelfReleasing)->release(),
                  "SelfReleasing released with a reference count of 0: call release() once per retain() and once for "
                  "an object made with new; objects from create() are released by the autorelease pool unless "
                  "retained");
}

// An object made on another thread (an HTTP response) and released on the
// frame-loop thread is still named when released once too often.
TEST(MisuseDeathTest, OneReleaseTooManyOfAnObjectMadeElsewhereNamesTheClass)
{
    EXPECT_MISUSE(
        {
            Coin* coin = nullptr;
            std::thread([&] { coin = new Coin; }).join();
            coin->release();
            releaseAgain(coin);
        },
        "Coin released with a reference count of 0: call release() once per retain() and once for an object made "
        "with new; objects from create() are released by the autorelease pool unless retained");
}

// The frame-loop thread tracks its objects without a lock, so one of them
// can neither be released nor end on another thread.
TEST(MisuseDeathTest, EndingAFrameLoopObjectOnAnotherThreadStops)
{
    EXPECT_MISUSE(
        {
            Coin* coin = new Coin;
            std::thread([coin] { coin->release(); }).join();
        },
        "Ref released on another thread with a reference count of 0, or made on the frame-loop thread: counts of the "
        "frame-loop thread's objects change there only; hand the release to it (Director::addFuncToMainThread)");
    EXPECT_MISUSE(
        {
            Coin* coin = new Coin;
            std::thread([coin] { delete coin; }).join();
        },
        "An object made on the frame-loop thread was destroyed on another thread: end it on the frame-loop thread "
        "(Director::addFuncToMainThread)");
}

TEST(Misuse, BalancedReleasesReportNothing)
{
    testsupport::LogCapture capture;
    Coin* coin = new Coin;
    coin->retain();
    coin->release();
    coin->release();
    EXPECT_EQ(capture.err(), "");
}

TEST(Misuse, ANodeInASecondParentIsReportedOncePerNode)
{
    testsupport::LogCapture capture;
    Node* first = new Node;
    Node* second = new Node;
    Node* third = new Node;
    Node* child = new Node;
    Node* other = new Node;

    first->addChild(child);
    first->addChild(child); // the same parent twice is not a second parent
    EXPECT_EQ(capture.err(), "");
    second->addChild(child);
    third->addChild(child);
    second->addChild(other);
    first->addChild(other);
    EXPECT_EQ(capture.err(),
              "Node added to a second parent: it stays a child of the first one too; call removeChild() on the first "
              "parent before adding it to another\n"
              "Node added to a second parent: it stays a child of the first one too; call removeChild() on the first "
              "parent before adding it to another\n");
    EXPECT_EQ(first->getChildCount(), 3) << "the design keeps every entry";
    EXPECT_EQ(second->getChildCount(), 2);

    for (Node* node : {first, second, third, child, other})
        node->release();
}

TEST(Misuse, MovingANodeAfterRemovingItIsNotReported)
{
    testsupport::LogCapture capture;
    Node* first = new Node;
    Node* second = new Node;
    Node* child = new Node;
    first->addChild(child);
    first->removeChild(child, true);
    second->addChild(child);
    first->addChild(child);
    first->removeAllChildren(true);
    second->removeAllChildren(true);
    first->addChild(child);
    EXPECT_EQ(capture.err(),
              "Node added to a second parent: it stays a child of the first one too; call removeChild() on the first "
              "parent before adding it to another\n")
        << "only the add while it was still in the second parent";
    for (Node* node : {first, second, child})
        node->release();
}

} // namespace
