// Particles: a fountain that sprays for ever and falls back, and a burst of
// sparks at every click; Escape quits.
//
//   particles [--frames N]
//
// --frames N ends the program after N frames. A burst prints
// "particles: burst at (X, Y)"; on the way out the program prints how many
// particles each emitter had alive.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

// Skimmo's res/ folder; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

class ParticlesScene : public Scene {
public:
    bool init() override
    {
        // A fountain: upward within 20 degrees of straight up, pulled back
        // down, blue fading out as each drop grows.
        fountain = ParticleEmitter::create("b1.png");
        fountain->setPosition(240, 40);
        fountain->setRate(120.0f);
        fountain->setLifetime(1.5f, 2.0f);
        fountain->setSpeed(220.0f, 300.0f);
        fountain->setDirection(80.0f, 100.0f);
        fountain->setGravity(Vec2(0, -250));
        fountain->setColours(Color4B(120, 180, 255, 255), Color4B(120, 180, 255, 0));
        fountain->setScales(0.3f, 0.8f);
        addChild(fountain);

        // Sparks: every way at once, spinning, yellow going red.
        sparks = ParticleEmitter::create("b3.png");
        sparks->setLifetime(0.4f, 0.9f);
        sparks->setSpeed(60.0f, 220.0f);
        sparks->setSpin(-360.0f, 360.0f);
        sparks->setColours(Color4B(255, 240, 80, 255), Color4B(255, 40, 0, 0));
        sparks->setScales(0.5f, 0.1f);
        sparks->setWorldSpace(true);
        addChild(sparks);

        EventTouchListener* touch = EventTouchListener::create(this);
        touch->onTouchBegan = [this](Node*, Event* event) {
            const Vec2 at = event->getTouchGlobalPosition();
            sparks->setPosition(at);
            sparks->burst(60);
            std::printf("particles: burst at (%.0f, %.0f)\n", at.x, at.y);
            return true;
        };
        eventDispatcher->addEventListener(TOUCH, touch);
        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);
        return true;
    }

    void report() const
    {
        std::printf("particles: fountain %d alive, sparks %d alive\n", fountain->getParticleCount(),
                    sparks->getParticleCount());
    }

private:
    ParticleEmitter* fountain = nullptr;
    ParticleEmitter* sparks = nullptr;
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
        Application_Win32 application("particles", 480, 320);
        Director* director = Director::getInstance();
        auto* scene = new ParticlesScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
