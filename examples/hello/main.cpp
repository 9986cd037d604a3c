// Prints what the installed engine says about itself and uses a few of its
// classes without opening a window.
#include <cstdio>

#include "plenko/Plenko.h"

using namespace plenko;

int main()
{
    Ref* object = new Ref;
    object->autorelease();
    AutoReleasePool::getInstance()->clear();

    bool hit = Math::isInUI(Vec2(180, 320), Vec2(100, 50), Vec2(0.5f, 0.5f), Vec2(130, 295));
    std::printf("%s %s sin(90)=%g hit=%d\n", getName(), getVersion(), Math::sin(90.0f), hit ? 1 : 0);
    return 0;
}
