#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "access/animation_access.h"
#include "engine.h"
#include "enginetest.h"
#include "plenko/action/actionmgr.h"
#include "plenko/action/animation.h"
#include "plenko/action/animationcache.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "sprite_pictures.h"

using namespace plenko;

using Access = PlenkoTestAccess<Animation>;

namespace {

// A sprite in the running scene is drawn once per frame, so each frame is
// exactly one update of the animations run on it.
class AnimationTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const unsigned char shades[] = {40, 80, 120, 160, 200};
        const char* names[] = {"own.png", "other.png", "f0.png", "f1.png", "f2.png"};
        for (int i = 0; i < 5; ++i) {
            const unsigned char v = shades[i];
            ASSERT_TRUE(testsupport::writePng(names[i], testsupport::solidPicture(8, 8, {v, v, v, 255})));
        }
        cache = TextureCache::getInstance();
        own = cache->addFile("own.png");
        other = cache->addFile("other.png");
        for (int i = 0; i < 3; ++i)
            frames.push_back(cache->addFile("f" + std::to_string(i) + ".png"));
        sprite = addSprite("own.png");
        testsupport::drainPool();
    }

    Sprite* addSprite(const std::string& file)
    {
        Sprite* added = Sprite::create(file);
        added->setPosition(100, 100);
        scene->addChild(added);
        return added;
    }

    // Three frames, 0.1 s each: the game's "fly".
    Animation* threeFrames()
    {
        Animation* animation = Animation::create();
        for (int i = 0; i < 3; ++i)
            animation->addFrameFile("f" + std::to_string(i) + ".png");
        animation->setPerFrameDelay(0.1f);
        return animation;
    }

    int runningOn(Node* node) const { return node->getActionMgr()->getActionCount(); }

    testsupport::TempDir dir;
    TextureCache* cache = nullptr;
    Texture2D* own = nullptr;
    Texture2D* other = nullptr;
    std::vector<Texture2D*> frames;
    Sprite* sprite = nullptr;
};

} // namespace

TEST_F(AnimationTest, ShowsEachFrameForSixUpdatesAndEndsAfterItsPasses)
{
    struct Case {
        const char* what;
        int loops; // -2: leave the default
        bool restore;
        int endUpdate;
    };
    const Case cases[] = {
        {"loops 0, restore on", 0, true, 48},
        {"loops 0, restore off", 0, false, 48},
        {"default loops (1) gives three passes", -2, true, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* target = addSprite("own.png");
        Animation* animation = threeFrames();
        if (c.loops != -2)
            animation->setLoops(c.loops);
        animation->setOriginTexture(c.restore);
        target->runAction(animation);
        animation->retain(); // to watch it after its manager lets go

        // Within a pass of 24 updates: frames at 6, 12, 18; the third stays
        // through the pass-end check at 24 until frame 0 returns at 30.
        for (int update = 1; update <= c.endUpdate + 2; ++update) {
            testsupport::runFrame();
            const int inPass = update % 24;
            Texture2D* expected = own;
            if (update >= c.endUpdate)
                expected = c.restore ? own : frames[2];
            else if (update >= 6)
                expected = frames[inPass < 6 ? 2 : inPass / 6 - 1];
            ASSERT_EQ(target->getTexture2D(), expected) << "after update " << update;
            if (update == 24) {
                EXPECT_EQ(Access::loopCount(animation), 1);
            }
            if (update == c.endUpdate) {
                EXPECT_TRUE(Access::done(animation));
                EXPECT_EQ(Access::frameIndex(animation), 0);
            }
            // Still in the manager on the update that ends it; gone on the next.
            EXPECT_EQ(runningOn(target), update <= c.endUpdate ? 1 : 0) << "after update " << update;
        }
        EXPECT_EQ(animation->getReferenceCount(), 1);
        animation->release();
        scene->removeChild(target, true);
    }
}

TEST_F(AnimationTest, TheFirstUpdatesMatchTheFramesTable)
{
    // A direct table for the endless animation, independent of the formula
    // above: update -> frame shown (-1 = the sprite's own texture).
    const std::pair<int, int> table[] = {{5, -1}, {6, 0},  {11, 0}, {12, 1}, {17, 1}, {18, 2},
                                         {24, 2}, {29, 2}, {30, 0}, {36, 1}, {42, 2}, {54, 0}};
    Animation* animation = threeFrames();
    animation->setLoops(-1);
    sprite->runAction(animation);
    int update = 0;
    for (const auto& [at, frame] : table) {
        while (update < at) {
            testsupport::runFrame();
            ++update;
        }
        EXPECT_EQ(sprite->getTexture2D(), frame < 0 ? own : frames[frame]) << "after update " << at;
    }
}

TEST_F(AnimationTest, NegativeLoopsMeanForEver)
{
    Animation* animation = Animation::create();
    EXPECT_EQ(Access::loops(animation), 1);
    animation->setLoops(-5);
    EXPECT_EQ(Access::loops(animation), INT_MAX);
    animation->setLoops(0);
    EXPECT_EQ(Access::loops(animation), 0);
}

TEST_F(AnimationTest, PauseDoesNotStopIt)
{
    Animation* animation = threeFrames();
    animation->pause();
    sprite->runAction(animation);
    testsupport::runFrames(6);
    EXPECT_EQ(sprite->getTexture2D(), frames[0]);
}

TEST_F(AnimationTest, FinishedAnimationStaysFinished)
{
    Animation* animation = threeFrames();
    animation->setLoops(0);
    animation->retain();
    sprite->runAction(animation);
    testsupport::runFrames(49);
    ASSERT_EQ(runningOn(sprite), 0);

    // The loop count is kept: a second run is dropped before any frame shows.
    sprite->runAction(animation);
    testsupport::runFrame();
    EXPECT_EQ(runningOn(sprite), 0);
    EXPECT_EQ(sprite->getTexture2D(), own);
    animation->release();
}

TEST_F(AnimationTest, HoldsItsFramesAndTheSpritesTextureAndLetsGoOfThemOnce)
{
    // Reference counts here: the cache holds 1 on every texture, the sprite
    // 1 on the one it shows.
    Animation* animation = threeFrames();
    animation->addFrameFile("f0.png"); // the same texture twice: two references
    animation->retain();
    testsupport::drainPool();
    EXPECT_EQ(frames[0]->getReferenceCount(), 3);
    EXPECT_EQ(frames[1]->getReferenceCount(), 2);
    EXPECT_EQ(own->getReferenceCount(), 2);

    sprite->runAction(animation);
    EXPECT_EQ(own->getReferenceCount(), 3);

    // Run again on a second sprite: the first sprite's texture is let go
    // before the second's is remembered.
    Sprite* second = addSprite("other.png");
    testsupport::drainPool();
    second->runAction(animation);
    EXPECT_EQ(own->getReferenceCount(), 2);
    EXPECT_EQ(other->getReferenceCount(), 3);

    // Only the managers and this test hold it now; when the last goes, each
    // frame and the remembered texture are released exactly once.
    scene->removeChild(sprite, true);
    scene->removeChild(second, true);
    animation->release();
    EXPECT_EQ(frames[0]->getReferenceCount(), 1);
    EXPECT_EQ(frames[1]->getReferenceCount(), 1);
    EXPECT_EQ(frames[2]->getReferenceCount(), 1);
    EXPECT_EQ(other->getReferenceCount(), 1);
    EXPECT_EQ(own->getReferenceCount(), 1);
}

TEST_F(AnimationTest, NeverRunAnimationReleasesOnlyItsFrames)
{
    Animation* animation = threeFrames();
    testsupport::drainPool(); // destroys it
    for (Texture2D* frame : frames)
        EXPECT_EQ(frame->getReferenceCount(), 1);
    EXPECT_EQ(own->getReferenceCount(), 2);
    EXPECT_EQ(other->getReferenceCount(), 1);
    (void)animation;
}

TEST_F(AnimationTest, WithoutFramesOrOnAPlainNodeItDoesNothing)
{
    Animation* empty = Animation::create();
    empty->setPerFrameDelay(0.1f);
    empty->setLoops(0);
    sprite->runAction(empty);

    Node* plain = Node::create();
    scene->addChild(plain);
    Animation* onPlain = threeFrames();
    onPlain->setLoops(0);
    plain->runAction(onPlain);

    testsupport::runFrames(60);
    EXPECT_EQ(sprite->getTexture2D(), own);
    EXPECT_EQ(runningOn(sprite), 1);
    EXPECT_EQ(runningOn(plain), 1);
    // Cache, sprite, and the empty animation's remembered texture; the plain
    // node has no texture to remember.
    EXPECT_EQ(own->getReferenceCount(), 3);
}

TEST(AnimationCacheTest, KeepsTheFirstAnimationUnderAName)
{
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(AnimationCache::getInstance(), cache);
    Animation* first = Animation::create();
    Animation* second = Animation::create();

    cache->addAnimation("fly", first);
    cache->addAnimation("fly", second);
    EXPECT_EQ(cache->getAnimation("fly"), first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(second->getReferenceCount(), 1);

    EXPECT_EQ(cache->getAnimation("swim"), nullptr);
    cache->removeAnimation("swim");
    EXPECT_EQ(first->getReferenceCount(), 2);

    cache->removeAnimation("fly");
    EXPECT_EQ(cache->getAnimation("fly"), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST(AnimationCacheTest, RemoveAllReleasesEveryEntryOnce)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* a = Animation::create();
    Animation* b = Animation::create();
    cache->addAnimation("a", a);
    cache->addAnimation("b", b);
    cache->removeAllAnimations();
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_EQ(cache->getAnimation("a"), nullptr);
    EXPECT_EQ(cache->getAnimation("b"), nullptr);
    testsupport::drainPool();
}

TEST_F(AnimationTest, RunningAnUnknownNameDoesNothing)
{
    sprite->runAction(AnimationCache::getInstance()->getAnimation("never-added"));
    testsupport::runFrames(7);
    EXPECT_EQ(runningOn(sprite), 0);
    EXPECT_EQ(sprite->getTexture2D(), own);
}
