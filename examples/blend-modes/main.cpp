// Blend modes: one background, a column for each mode. In every column the
// same half-faded bird is drawn over three of the background's bands and the
// same translucent light disc over the fourth, so each mode's formula shows
// side by side; Escape quits.
//
//   blend-modes [--frames N]
//
// --frames N ends the program after N frames. The program prints one line
// per column, "blend-modes: column C MODE", at the start.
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

const int kWidth = 480;
const int kHeight = 320;

struct Column {
    const char* name;
    BlendMode mode;
};

const Column kColumns[] = {
    {"normal", BlendMode::Normal},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},
    {"premultiplied", BlendMode::PremultipliedAlpha},
    {"opaque", BlendMode::Opaque},
    // Adds the whole colour, whatever its alpha: d + s.
    {"custom (one, one)", BlendMode::custom(BlendFactor::One, BlendFactor::One)},
};
const int kColumnCount = sizeof kColumns / sizeof kColumns[0];
const float kColumnWidth = static_cast<float>(kWidth) / kColumnCount;

class BlendModesScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));

        // The background: four bands, dark to light, across every column.
        DrawNode* background = DrawNode::create();
        const Color4B bands[4] = {Color4B(30, 30, 60, 255), Color4B(200, 60, 40, 255), Color4B(60, 160, 90, 255),
                                  Color4B(230, 230, 210, 255)};
        for (int band = 0; band < 4; ++band)
            background->drawRect(Vec2(0, band * kHeight / 4.0f), Vec2(kWidth, kHeight / 4.0f), bands[band]);
        addChild(background);

        for (int c = 0; c < kColumnCount; ++c) {
            const float centre = kColumnWidth * (c + 0.5f);
            // A bird at half opacity, stretched across the upper three bands.
            Sprite* bird = Sprite::create("b3.png");
            bird->setScale(1.6f, 10.0f);
            bird->setOpacity(0.5f);
            bird->setPosition(centre, kHeight * 5.0f / 8.0f);
            bird->setBlendMode(kColumns[c].mode);
            addChild(bird);
            // A light disc in the lowest band, its colour at 60% alpha.
            DrawNode* light = DrawNode::create();
            light->drawCircle(Vec2(centre, kHeight / 8.0f), kColumnWidth * 0.35f, Color4B(255, 210, 80, 153));
            light->setBlendMode(kColumns[c].mode);
            addChild(light);
            std::printf("blend-modes: column %d %s\n", c, kColumns[c].name);
        }

        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);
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
    addResourcePath(EXAMPLE_RES_DIR);
    {
        Application_Win32 application("blend-modes", kWidth, kHeight);
        Director* director = Director::getInstance();
        director->runWithScene(new BlendModesScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
