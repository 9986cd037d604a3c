// A node that draws with OpenGL itself, between nodes the engine draws.
// The engine's nodes are batched; before a node whose class overrides
// draw() the renderer draws everything waiting, and after it the renderer
// puts its own state back, so the pictures keep their order on screen:
// a blue rectangle (engine), then a translucent yellow band drawn with GL,
// then the band's child, a red square (engine, drawn by Node::draw()), and
// a green rectangle over all of them (engine).
//
//   custom-draw [--frames N]
//
// --frames N ends the program after N frames.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

constexpr float kWidth = 480.0f;
constexpr float kHeight = 320.0f;

// A band across the window, half transparent, drawn with GL of its own.
class Band : public Node {
public:
    static Band* create()
    {
        Band* band = new Band;
        band->autorelease();
        return band;
    }

    void draw() override
    {
        // The matrices are the identity on entry: window pixels map to
        // device coordinates as x * 2 / W - 1. Everything else used here is
        // set here; what is left behind the renderer puts back.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 0.9f, 0.1f, 0.5f);
        const float bottom = 120.0f * 2.0f / kHeight - 1.0f;
        const float top = 200.0f * 2.0f / kHeight - 1.0f;
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, bottom);
        glVertex2f(1.0f, bottom);
        glVertex2f(1.0f, top);
        glVertex2f(-1.0f, top);
        glEnd();
        // The actions and children go on: the red square on top.
        Node::draw();
    }
};

DrawNode* rectangle(const Vec2& origin, const Vec2& size, const Color4B& colour)
{
    DrawNode* shape = DrawNode::create();
    shape->drawRect(origin, size, colour);
    return shape;
}

class CustomDrawScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));
        addChild(rectangle(Vec2(40, 40), Vec2(160, 240), Color4B(40, 60, 220, 255)));
        Band* band = Band::create();
        band->addChild(rectangle(Vec2(260, 140), Vec2(40, 40), Color4B(220, 30, 30, 255)));
        addChild(band);
        addChild(rectangle(Vec2(360, 100), Vec2(80, 120), Color4B(30, 200, 60, 255)));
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
        Application_Win32 application("custom-draw", static_cast<int>(kWidth), static_cast<int>(kHeight));
        Director* director = Director::getInstance();
        director->runWithScene(new CustomDrawScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
