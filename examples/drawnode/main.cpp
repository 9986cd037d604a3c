// DrawNode: flat shapes without pictures. A red rectangle, a green circle, a
// blue line, and a yellow square on a node turned by 45 degrees, which turns
// its shapes with it.
//
//   drawnode [--frames N]
//
// --frames N ends the program after N frames.
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

class DrawNodeScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(30, 30, 40, 255));

        // Shapes are in the node's own coordinates: pixels, y up, from the
        // node's position. They stay until clear().
        DrawNode* shapes = DrawNode::create();
        shapes->drawRect(Vec2(40, 40), Vec2(120, 80), Color4B(220, 40, 40, 255));
        shapes->drawCircle(Vec2(380, 90), 50, Color4B(40, 180, 80, 255));
        shapes->drawLine(Vec2(40, 250), Vec2(440, 250), 8, Color4B(60, 120, 220, 255));
        addChild(shapes);

        // A square about this node's origin; the node's rotation turns it
        // into a diamond, as it would turn a sprite.
        DrawNode* diamond = DrawNode::create();
        diamond->drawRect(Vec2(-30, -30), Vec2(60, 60), Color4B(240, 200, 40, 255));
        diamond->setPosition(240, 150);
        diamond->setRotation(45);
        addChild(diamond);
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

} // namespace

int main(int argc, char** argv)
{
    const int frames = frameLimit(argc, argv);
    {
        Application_Win32 application("drawnode", 480, 320);
        Director* director = Director::getInstance();
        director->runWithScene(new DrawNodeScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
