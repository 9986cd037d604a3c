#include "mainscene.h"
#include "plenko/Plenko.h"

using namespace plenko;

int main()
{
    {
        Application_Win32 application("skimmo", 360, 640);
        Director::getInstance()->runWithScene(new MainScene);
        application.run();
        Director::getInstance()->release();
    }
    Ref::printTrack();
    return 0;
}
