/*
 * Opens the window, checks that the resources load, and runs the game from the title scene until
 * the frame loop returns.
 */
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
    // Declared outside the block so it outlives the application, which is destroyed before
    // Ref::printTrack runs.
    int status = 0;
    {
        Application_Win32 application("skimmo", kWindowWidth, kWindowHeight);
        std::string unusable = findUnusableResources();
        if (!unusable.empty()) {
            log("Skimmo cannot start, files that do not load: %s", unusable.c_str());
            std::exit(1);
        }
        Director::getInstance()->runWithScene(new MainScene);
        // Not 0 only after a replay that differed from its recording.
        status = application.run();
        Director::getInstance()->release();
    }
    Ref::printTrack();
    return status;
}
