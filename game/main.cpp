#include <cstdlib>
#include <string>

#include "gameconstants.h"
#include "mainscene.h"
#include "plenko/Plenko.h"
#include "resourcecheck.h"

using namespace plenko;
using namespace skimmo;

int main()
{
    {
        Application_Win32 application("skimmo", kWindowWidth, kWindowHeight);
        std::string unusable = findUnusableResources();
        if (!unusable.empty()) {
            log("Skimmo cannot start, files that do not load: %s", unusable.c_str());
            std::exit(1);
        }
        Director::getInstance()->runWithScene(new MainScene);
        application.run();
        Director::getInstance()->release();
    }
    Ref::printTrack();
    return 0;
}
