// A game built the way many are: debug macros on the command line
// (-DDEBUG -DERROR=0 -DNONE=0), platform-style macros of its own, and the
// engine's whole namespace brought in as the README does. Every engine name
// it uses must still mean what it says.
#include <cstdio>

#include "plenko/Plenko.h"

using namespace plenko;

int main()
{
    setLogLevel(LogLevel::Error);
    const bool errorKept = getLogLevel() == LogLevel::Error;
    setLogLevel(LogLevel::None);
    const bool quiet = getLogLevel() == LogLevel::None;
    setLogLevel(LogLevel::Debug);
    const int keys = static_cast<int>(KeyCode::KEY_COUNT) - static_cast<int>(KeyCode::F12);
    std::printf("macros %d %d %d %d %d\n", DEBUG, ERROR, NONE, errorKept && quiet, keys);
    return 0;
}
