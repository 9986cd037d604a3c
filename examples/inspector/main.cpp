// The inspector: what a frame costs and what the scene holds, inside the
// running game. Twelve coloured dots drift across the window; F1 shows or
// hides the overlay (the last frame times against the 1/60 s line, and the
// frame's counters), F2 writes the scene's tree to the log, Escape quits.
//
//   inspector [--frames N] [--show]
//
// --frames N ends the program after N frames; --show opens with the overlay
// shown. On the way out it prints the last frame's counters as
// "inspector: draws D quads Q nodes N actions A".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

class DotsScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(20, 24, 40, 255));
        for (int i = 0; i < 12; ++i) {
            DrawNode* dot = DrawNode::create();
            dot->drawCircle(Vec2(0, 0), 10, Color4B(80 + 14 * i, 200 - 10 * i, 120 + 8 * i, 255));
            dot->setPosition(40.0f + 34.0f * i, 40.0f + 8.0f * i);
            dot->setName(i % 2 ? "odd dot" : "even dot");
            // Long, slow drifts: every dot has one action running.
            dot->runAction(MoveBy::create(Vec2(0, 150), 30.0f));
            addChild(dot, i % 3);
        }
        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            Director* director = Director::getInstance();
            if (key == KeyCode::F1)
                director->setInspectorVisible(!director->isInspectorVisible());
            else if (key == KeyCode::F2)
                director->dumpScene();
            else if (key == KeyCode::ESCAPE)
                director->end();
        };
        Director::getInstance()->getEventDispatcher()->addEventListener(KEYBOARD, keys);
        return true;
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
    {
        Application_Win32 application("inspector", 480, 320);
        Director* director = Director::getInstance();
        director->setShowDisplayStatus(false);
        director->setInspectorVisible(hasFlag(argc, argv, "--show"));
        director->runWithScene(new DotsScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        const FrameCounters counters = director->getFrameCounters();
        std::printf("inspector: draws %d quads %d nodes %d actions %d\n", counters.drawCalls, counters.quads,
                    counters.nodesVisited, counters.actionsRunning);
        director->release();
    }
    return 0;
}
