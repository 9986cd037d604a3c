// A small game for the start-up tests, run as its own process so that the
// engine library is loaded afresh (the start-up log is opened while the
// library's initialisers run).
//
//   startup_child <run folder> [use]
//
// Shows the folder's "res/b1.png" as a sprite for three frames with the
// status text on. With "use", the first scene also plays "res/Wing.wav" and
// sends one request to a port where nothing listens, and the run goes on
// until the request is answered. Prints one line: whether SDL_mixer and
// libcurl were in the process when main() began, and after the run.
#include <fstream>
#include <iostream>
#include <string>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

bool mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

std::string libraries()
{
    return std::string("mixer=") + (mapped("libSDL2_mixer") ? "1" : "0") + " curl=" + (mapped("libcurl") ? "1" : "0");
}

class StartScene : public Scene {
public:
    StartScene(const std::string& folder, bool use) : _folder(folder), _use(use) {}

    bool init() override
    {
        Sprite* sprite = Sprite::create(_folder + "/res/b1.png");
        sprite->setPosition(180.0f, 320.0f);
        addChild(sprite);
        addScheduleUpdate();
        if (_use) {
            AudioEngine::getInstance()->playEffect(_folder + "/res/Wing.wav");
            HttpRequest* request = HttpRequest::create("http://127.0.0.1:9/", GET);
            request->setCallback([this](HttpRequest*, HttpRespone*) { _answered = true; });
            HttpClient::getInstance()->send(request);
        }
        return true;
    }

    void update() override
    {
        ++_frames;
        if ((_frames >= 3 && (!_use || _answered)) || _frames > 1200)
            Director::getInstance()->end();
    }

private:
    std::string _folder;
    bool _use;
    bool _answered = false;
    int _frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const bool use = argc > 2 && std::string(argv[2]) == "use";
    const std::string before = libraries();
    {
        Application_Win32 application("startup", 360, 640);
        Director::getInstance()->runWithScene(new StartScene(folder, use));
        application.run();
    }
    std::cout << "before: " << before << " after: " << libraries() << std::endl;
    return 0;
}
