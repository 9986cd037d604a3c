// Sound control: S starts a looping wing beat and stops it again; Up and
// Down raise and lower its pitch while it plays, Left and Right pan it;
// Escape quits.
//
//   sound-control [--frames N]
//
// --frames N ends the program after N frames. Every change is printed:
// "sound-control: started", "sound-control: pitch 1.25",
// "sound-control: pan -0.25", "sound-control: stopped".
#include <algorithm>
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

const float kStep = 0.25f;

class SoundScene : public Scene {
public:
    bool init() override
    {
        Text* label = Text::create("S: start or stop, Up/Down: pitch, Left/Right: pan", "DejaVuSans.ttf");
        label->setFontSize(16);
        label->setPosition(240, 290);
        addChild(label);
        status = Text::create("stopped", "DejaVuSans.ttf");
        status->setFontSize(24);
        status->setPosition(240, 160);
        addChild(status);

        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [this](Node*, KeyCode key) { pressed(key); };
        eventDispatcher->addEventListener(KEYBOARD, keys);
        return true;
    }

private:
    void pressed(KeyCode key)
    {
        AudioEngine* audio = AudioEngine::getInstance();
        switch (key) {
        case KeyCode::S:
            toggle(audio);
            break;
        case KeyCode::UP:
        case KeyCode::DOWN:
            pitch = std::clamp(pitch + (key == KeyCode::UP ? kStep : -kStep), 0.25f, 4.0f);
            // A handle that ended or was stopped takes the change harmlessly.
            audio->setSoundPitch(beat, pitch);
            std::printf("sound-control: pitch %g\n", pitch);
            break;
        case KeyCode::LEFT:
        case KeyCode::RIGHT:
            pan = std::clamp(pan + (key == KeyCode::RIGHT ? kStep : -kStep), -1.0f, 1.0f);
            audio->setSoundPan(beat, pan);
            std::printf("sound-control: pan %g\n", pan);
            break;
        case KeyCode::ESCAPE:
            Director::getInstance()->end();
            break;
        default:
            break;
        }
        showStatus(audio);
    }

    void toggle(AudioEngine* audio)
    {
        if (audio->isSoundPlaying(beat)) {
            audio->stopSound(beat);
            std::printf("sound-control: stopped\n");
            return;
        }
        SoundOptions options;
        options.loops = SoundOptions::kForever;
        options.pitch = pitch;
        options.pan = pan;
        beat = audio->playSound("Wing.wav", options);
        std::printf("sound-control: started\n");
    }

    void showStatus(AudioEngine* audio)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s  pitch %g  pan %g", audio->isSoundPlaying(beat) ? "playing" : "stopped",
                      pitch, pan);
        status->setString(text);
    }

    Text* status = nullptr;
    SoundHandle beat = 0;
    float pitch = 1.0f;
    float pan = 0.0f;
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
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("sound-control", 480, 320);
        Director* director = Director::getInstance();
        director->runWithScene(new SoundScene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        director->release();
    }
    return 0;
}
