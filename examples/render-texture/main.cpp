// Render textures: a world of birds flying over a field, and in the corner a
// minimap of the whole world drawn into a render texture every frame and
// shown by a sprite in a 9-slice frame; Escape quits.
//
//   render-texture [--frames N] [--save FILE]
//
// --frames N ends the program after N frames; --save FILE writes the
// minimap's last picture to FILE as a PNG on the way out. The program prints
// "render-texture: minimap W x H" at the start and, when it saved,
// "render-texture: saved FILE".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

// Skimmo's res/ folder; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_RES_DIR
#define EXAMPLE_RES_DIR "res"
#endif

namespace {

const int kWidth = 480;
const int kHeight = 320;
// The minimap shows the whole window at a quarter of its size.
const int kMapWidth = kWidth / 4;
const int kMapHeight = kHeight / 4;

class MinimapScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(30, 30, 40, 255));

        // The world: a field, a red landmark and birds going to and fro.
        world = Node::create();
        world->setAnchorPoint(Vec2(0, 0));
        addChild(world);
        DrawNode* field = DrawNode::create();
        field->drawRect(Vec2(0, 0), Vec2(kWidth, 60), Color4B(60, 140, 60, 255));
        field->drawRect(Vec2(40, 120), Vec2(80, 80), Color4B(220, 40, 40, 255));
        world->addChild(field);
        for (int i = 0; i < 3; ++i) {
            Sprite* bird = Sprite::create("b3.png");
            bird->setScale(2.0f);
            bird->setPosition(80.0f + 60.0f * i, 100.0f + 60.0f * i);
            const Vec2 flight(260.0f - 40.0f * i, 0.0f);
            bird->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(flight, 2.0f + i), MoveBy::create(flight * -1.0f, 2.0f + i))));
            world->addChild(bird);
        }

        // The minimap: the world drawn small, its own dark backdrop.
        minimap = RenderTexture::create(kMapWidth, kMapHeight);
        minimap->retain();
        minimap->setViewSize(Vec2(kWidth, kHeight));
        minimap->setClearColor(Color4B(10, 10, 20, 255));
        Sprite* shown = Sprite::createWithTexture(minimap->getTexture());
        shown->setAnchorPoint(Vec2(1, 1));
        shown->setPosition(kWidth - 10.0f, kHeight - 10.0f);

        // A frame around it that stretches without blurring its corners.
        NineSliceSprite* frame = NineSliceSprite::create("broad.png", SliceInsets{10, 10, 10, 10});
        frame->setAnchorPoint(Vec2(1, 1));
        frame->setContentSize(Vec2(kMapWidth + 12.0f, kMapHeight + 12.0f));
        frame->setPosition(kWidth - 4.0f, kHeight - 4.0f);
        addChild(frame);
        addChild(shown);

        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);
        addScheduleUpdate();
        std::printf("render-texture: minimap %d x %d\n", kMapWidth, kMapHeight);
        return true;
    }

    // Drawn again each frame, after the birds have moved; the scene's walk
    // steps their actions, drawing the minimap does not.
    void update() override { minimap->draw(world); }

    void save(const std::string& file) const
    {
        if (minimap->saveToFile(file))
            std::printf("render-texture: saved %s\n", file.c_str());
    }

    ~MinimapScene() override { minimap->release(); }

private:
    Node* world = nullptr;
    RenderTexture* minimap = nullptr;
};

// The text after `name`, or empty when there is none.
std::string option(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = std::atoi(option(argc, argv, "--frames").c_str());
    const std::string saveTo = option(argc, argv, "--save");
    addResourcePath(EXAMPLE_RES_DIR);
    {
        Application_Win32 application("render-texture", kWidth, kHeight);
        Director* director = Director::getInstance();
        auto* scene = new MinimapScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        if (!saveTo.empty())
            scene->save(saveTo);
        director->release();
    }
    return 0;
}
