#include "plenko/Plenko.h"

int main()
{
    Application_Win32 application("skimmo", 360, 640);
    Director::getInstance()->runWithScene(new Scene);
    application.run();
    Director::getInstance()->release();
    return 0;
}
