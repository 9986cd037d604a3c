// A game's own names beside the engine's: the engine keeps all of its names
// in namespace plenko, so a game may declare enumerators and functions that
// the engine also uses without a clash.
#include <cstdio>

#include "plenko/Plenko.h"

enum State { MENU, PLAYING, FAILED };
enum Verb { GET, POST };
enum Format { PNG, SUCCESS, TOUCH };

static int log(int value)
{
    return value * 2;
}

int main()
{
    plenko::HttpStatus status = plenko::FAILED;
    State state = FAILED;
    Format format = PNG;
    Verb verb = GET;
    std::printf("own names %d %d %d %d %d\n", static_cast<int>(status) == static_cast<int>(plenko::FAILED), state,
                format, verb, log(2));
    return 0;
}
