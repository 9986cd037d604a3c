// Sprite sheet: a coin that turns and a gem, both drawn from one picture
// that holds every frame, described by the JSON file a sheet packer writes
// (art/sheet.png and art/sheet.json, made by make-art.py).
//
//   sprite-sheet [--frames N]
//
// --frames N ends the program after N frames. On the way out it prints how
// many frames the sheet has, how often the coin's region changed, and
// whether coin and gem share one texture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/Plenko.h"

using namespace plenko;

// The folder of the sheet; CMakeLists.txt passes its full path.
#ifndef EXAMPLE_ART_DIR
#define EXAMPLE_ART_DIR "art"
#endif

namespace {

class SheetScene : public Scene {
public:
    bool init() override
    {
        // Found through the resource path; its picture is looked for beside
        // it. The sheet may go at the end of this frame: the sprites and the
        // animation keep its texture, not the sheet.
        SpriteSheet* sheet = SpriteSheet::create("sheet.json");
        frameCount = sheet->getFrameNames().size();

        coin = Sprite::createFromSheet(sheet, "coin-0.png");
        coin->setScale(6.0f);
        coin->setPosition(160, 160);
        addChild(coin);
        Animation* turn = Animation::create();
        turn->addFramesFromSheet(sheet, {"coin-0.png", "coin-1.png", "coin-2.png", "coin-3.png"});
        turn->setPerFrameDelay(0.1f);
        turn->setLoops(-1);
        coin->runAction(turn);

        gem = Sprite::createFromSheet(sheet, "gem.png");
        gem->setScale(6.0f);
        gem->setPosition(320, 160);
        addChild(gem);

        addScheduleUpdate();
        return true;
    }

    // Watches the region the animation gives the coin.
    void update() override
    {
        const Rect shown = coin->getTextureRect();
        if (shown != last)
            ++changes;
        last = shown;
    }

    void report() const
    {
        std::printf("sprite-sheet: %zu frames, %d region changes, one texture: %s\n", frameCount, changes,
                    coin->getTexture2D() == gem->getTexture2D() ? "yes" : "no");
    }

private:
    Sprite* coin = nullptr;
    Sprite* gem = nullptr;
    std::size_t frameCount = 0;
    Rect last;
    int changes = -1; // the first region seen is no change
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
    addResourcePath(EXAMPLE_ART_DIR);
    {
        Application_Win32 application("sprite-sheet", 480, 320);
        Director* director = Director::getInstance();
        SheetScene* scene = new SheetScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
