// A separate process that stores values as fast as it can, for the tests
// that kill it or let it exit right after its last change.
//
//   playersave_child <count> [padding]
//
// In the working directory: reads "best", stores best+1, best+2, ... under
// "best" (count of them, or for ever when count is 0), then returns from
// main at once. With a padding length, first stores a string of that many
// 'x' under "pad", so every write is big enough to be caught half-way.

#include <cstdlib>
#include <string>

#include "plenko/storage/playersave.h"

using namespace plenko;

int main(int argc, char** argv)
{
    long count = argc > 1 ? std::atol(argv[1]) : 0;
    long padding = argc > 2 ? std::atol(argv[2]) : 0;
    PlayerSave* save = PlayerSave::getInstance();
    if (padding > 0)
        save->setString("pad", std::string(static_cast<std::size_t>(padding), 'x'));
    int start = save->getInt("best");
    for (long i = 1; count == 0 || i <= count; ++i)
        save->setInt("best", start + static_cast<int>(i));
    return 0;
}
