#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "plenko/action/moveby.h"
#include "plenko/action/rotationby.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"
#include "testfont.h"

// Every allocation through operator new in this process, the shared
// library's included, passes here. Only the main thread's are counted: the
// renderer's and the services' own threads are not the frame's work.
namespace {

thread_local bool t_counting = false;
long s_allocations = 0;

void* allocate(std::size_t size)
{
    if (t_counting)
        ++s_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_counting)
        ++s_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_counting)
        ++s_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

using namespace plenko;

namespace {

// Allocations on this thread during count frames of the director.
long allocationsOver(int frames)
{
    s_allocations = 0;
    t_counting = true;
    testsupport::runFrames(frames);
    t_counting = false;
    return s_allocations;
}

class FrameAllocations : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), testsupport::fontBytes()));
        ASSERT_TRUE(
            testsupport::writePng("block.png", testsupport::quadrantPicture(40, 30, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                                            {0, 0, 255, 255}, {255, 255, 255, 128})));
        // Sprites under a turned and scaled parent, a label, a shape, actions
        // running all through the measured frames, and the status lines.
        Sprite* parent = Sprite::create("block.png");
        parent->setPosition(180.0f, 320.0f);
        parent->setScale(1.5f);
        parent->runAction(RotationBy::create(90.0f, 1000.0f));
        scene->addChild(parent);
        for (int i = 0; i < 8; ++i) {
            Sprite* child = Sprite::create("block.png");
            child->setPosition(10.0f * static_cast<float>(i), -20.0f);
            parent->addChild(child);
        }
        Sprite* mover = Sprite::create("block.png");
        mover->setPosition(40.0f, 100.0f);
        mover->runAction(MoveBy::create(Vec2(200.0f, 0.0f), 1000.0f));
        scene->addChild(mover);
        label = Text::create("Score 12");
        label->setPosition(180.0f, 600.0f);
        scene->addChild(label);
        DrawNode* shapes = DrawNode::create();
        shapes->drawCircle(Vec2(300.0f, 500.0f), 12.0f, Color4B(255, 255, 0, 255));
        shapes->drawRect(Vec2(10.0f, 500.0f), Vec2(30.0f, 20.0f), Color4B(0, 255, 255, 128));
        scene->addChild(shapes);
        ASSERT_TRUE(Director::getInstance()->isShowDisplayStatus());
        // The first frames make what is made once: textures, glyphs, the
        // status text's font picture, the batcher's arrays.
        testsupport::runFrames(5);
    }

    testsupport::TempDir dir;
    Text* label = nullptr;
};

} // namespace

TEST_F(FrameAllocations, ASteadySceneAllocatesNothingPerFrame)
{
    EXPECT_EQ(allocationsOver(100), 0);
}

// The counter sees the library's allocations: a label whose text changes
// every frame makes new glyph objects every frame.
TEST_F(FrameAllocations, ALabelChangedEveryFrameIsCounted)
{
    s_allocations = 0;
    t_counting = true;
    for (int i = 0; i < 10; ++i) {
        label->setString("Score " + std::to_string(100 + i));
        testsupport::runFrame();
    }
    t_counting = false;
    EXPECT_GE(s_allocations, 10);
}
