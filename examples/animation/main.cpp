// Frame animation: a bird flaps its wings by flipping through three
// pictures, an animation built once, kept under a name and run by that name.
//
//   animation [--frames N]
//
// --frames N ends the program after N frames. On the way out it prints how
// often the bird's picture changed and how many different pictures it showed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "plenko/Plenko.h"

using namespace plenko;

// Skimmo's res/ folder; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

// Builds the flapping animation and keeps it in the animation cache, which
// holds it from now on: any scene can run it by name.
void registerFlap()
{
    Animation* flap = Animation::create();
    flap->addFrameFile("b1.png");
    flap->addFrameFile("b2.png");
    flap->addFrameFile("b3.png");
    flap->setPerFrameDelay(0.1f); // seconds each picture stays
    flap->setLoops(-1);           // for ever
    flap->setOriginTexture(true); // when it ends, the sprite shows its own picture again
    AnimationCache::getInstance()->addAnimation("flap", flap);
}

class AnimationScene : public Scene {
public:
    bool init() override
    {
        registerFlap();
        bird = Sprite::create("b3.png");
        bird->setScale(4.0f);
        bird->setPosition(240, 160);
        addChild(bird);
        bird->runAction(AnimationCache::getInstance()->getAnimation("flap"));
        addScheduleUpdate();
        return true;
    }

    // Watches the picture the animation gives the sprite.
    void update() override
    {
        Texture2D* shown = bird->getTexture2D();
        if (shown != last)
            ++changes;
        last = shown;
        pictures.insert(shown);
    }

    void report() const
    {
        std::printf("animation: %d picture changes, %zu different pictures\n", changes, pictures.size());
    }

private:
    Sprite* bird = nullptr;
    Texture2D* last = nullptr;
    int changes = -1; // the first picture seen is no change
    std::set<Texture2D*> pictures;
};

// The number after --frames, or 0 when there is none.
int frameLimit(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = frameLimit(argc, argv);
    addResourcePath(EXAMPLE_RES_DIR);
    {
        Application_Win32 application("animation", 480, 320);
        Director* director = Director::getInstance();
        AnimationScene* scene = new AnimationScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
