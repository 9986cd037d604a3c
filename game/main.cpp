#include "gameconstants.h"
#include "mainscene.h"
#include "plenko/Plenko.h"

using namespace plenko;
using namespace skimmo;

int main()
{
    {
        Application_Win32 application("skimmo", kWindowWidth, kWindowHeight);
        Director::getInstance()->runWithScene(new MainScene);
        application.run();
        Director::getInstance()->release();
    }
    Ref::printTrack();
    return 0;
}
