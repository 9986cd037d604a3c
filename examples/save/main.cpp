// The save store: counts how often this example has been started and adds
// up how long it has run, across runs.
//
//   save [--frames N]
//
// --frames N ends the program after N frames. It prints one line as it
// starts. The values live in PlenkoPlayerSave.xml in the working directory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

class SaveScene : public Scene {
public:
    bool init() override
    {
        // Every getter gives the type's default (0, 0.0, false, "") for a
        // key never stored, so a first run needs no special case.
        PlayerSave* save = PlayerSave::getInstance();
        const int starts = save->getInt("starts") + 1;
        save->setInt("starts", starts); // written to the file in the background
        std::printf("save: started %d times, %.1f s before this run\n", starts, save->getFloat("seconds"));

        Text* label = Text::create("Started " + std::to_string(starts) + " times", "DejaVuSans.ttf");
        label->setPosition(240, 160);
        addChild(label);
        addScheduleUpdate();
        return true;
    }

    void update() override { seconds += Director::getInstance()->getDeltaTime(); }

    // Stored once, at the end: every change rewrites the whole file.
    void saveTime() const
    {
        PlayerSave* save = PlayerSave::getInstance();
        save->setFloat("seconds", save->getFloat("seconds") + seconds);
    }

private:
    float seconds = 0.0f;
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
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("save", 480, 320);
        Director* director = Director::getInstance();
        SaveScene* scene = new SaveScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->saveTime();
        director->release();
    }
    // A write still under way finishes before the process ends.
    return 0;
}
