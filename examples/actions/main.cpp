// Actions: a bird moves, turns, grows, fades out and back in, one step after
// another, and a function is called at the end; a second bird turns all the
// while, its action running beside the first bird's; a third bounces in
// eased, then bobs up and down for ever while it turns.
//
//   actions [--frames N] [--fullscreen]
//
// --frames N ends the program after N frames. When the sequence is over it
// prints one line with where the first bird ended up. --fullscreen fills the
// screen with the 480 x 320 scene, scaled and centred between black bars;
// the scene's coordinates stay the same.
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

class ActionsScene : public Scene {
public:
    bool init() override
    {
        Sprite* bird = Sprite::create("b1.png");
        bird->setScale(2.0f);
        bird->setPosition(100, 160);
        addChild(bird);

        // Actions step once per frame, 1/60 s at a time; durations are in
        // seconds, moves in pixels, turns in degrees (counterclockwise).
        // A Sequence runs its actions one after the other.
        bird->runAction(Sequence::create(MoveBy::create(Vec2(200, 0), 0.5f), RotationBy::create(90, 0.25f),
                                         ScaleTo::create(3.0f, 0.25f), FadeOut::create(0.25f), FadeIn::create(0.25f),
                                         CallFunc::create([bird] { reportDone(bird); }, 0.0f), nullptr));

        // Actions run side by side on different nodes (or on one node).
        Sprite* spinner = Sprite::create("b2.png");
        spinner->setScale(2.0f);
        spinner->setPosition(400, 60);
        addChild(spinner);
        spinner->runAction(RotationBy::create(-360 * 10, 10.0f));

        // Easing shapes a move's pace (Ease), DelayTime waits, Spawn runs
        // actions side by side, Repeat and RepeatForever run one again.
        Sprite* bouncer = Sprite::create("b3.png");
        bouncer->setScale(2.0f);
        bouncer->setPosition(60, 300);
        addChild(bouncer);
        Action* bob = Sequence::create(Ease::create(MoveBy::create(Vec2(0, 20), 0.3f), Easing::SineInOut),
                                       Ease::create(MoveBy::create(Vec2(0, -20), 0.3f), Easing::SineInOut));
        bouncer->runAction(Sequence::create(Ease::create(MoveTo::create(Vec2(60, 240), 0.5f), Easing::BounceOut),
                                            DelayTime::create(0.25f),
                                            CallFunc::create([bouncer] { reportLanded(bouncer); }, 0.0f),
                                            Spawn::create(RepeatForever::create(bob), RotationBy::create(360, 2.0f))));
        return true;
    }

private:
    static void reportLanded(Node* bird)
    {
        std::printf("actions: bounced to (%.0f, %.0f)\n", bird->getPositionX(), bird->getPositionY());
    }

    // Each action's last step lands exactly on its end value.
    static void reportDone(Node* bird)
    {
        std::printf("actions: sequence done at (%.0f, %.0f), rotation %.0f, scale %.1f, opacity %.2f\n",
                    bird->getPositionX(), bird->getPositionY(), bird->getRotation(), bird->getScaleX(),
                    bird->getOpacity());
    }
};

// The number after --frames, or 0 when there is none.
int frameLimit(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

bool hasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = frameLimit(argc, argv);
    addResourcePath(EXAMPLE_RES_DIR);
    {
        Application_Win32 application("actions", 480, 320);
        Director* director = Director::getInstance();
        if (hasFlag(argc, argv, "--fullscreen"))
            director->getGLView()->setFullscreen(true);
        director->runWithScene(new ActionsScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
