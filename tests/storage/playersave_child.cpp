// A separate process that stores values as fast as it can, for the tests
// that kill it, let it exit right after its last change, or run two of it
// on one save file.
//
//   playersave_child <count> [padding]
//   playersave_child share <name> <count>
//
// In the working directory. The first form reads "best", stores best+1,
// best+2, ... under "best" (count of them, or for ever when count is 0),
// then returns from main at once. With a padding length, it first stores a
// string of that many 'x' under "pad", so every write is big enough to be
// caught half-way.
//
// The second form opens the store, writes one byte to standard output to
// say so, and waits for the end of standard input, so that two of it both
// read the file before either writes. Then, for i = 1 to count, it stores i
// under <name> and "<name>:<i>" under "shared", and waits until that has
// been written, so the writes of the two processes alternate.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "access/playersavetinyxml_access.h"
#include "plenko/storage/internal/playersavetinyxml.h"
#include "plenko/storage/playersave.h"

using namespace plenko;

namespace {

int share(const std::string& name, long count)
{
    PlayerSave* save = PlayerSave::getInstance();
    if (write(STDOUT_FILENO, "r", 1) != 1)
        return 2;
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    for (long i = 1; i <= count; ++i) {
        save->setInt(name, static_cast<int>(i));
        save->setString("shared", name + ":" + std::to_string(i));
        PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "share") == 0)
        return share(argv[2], std::atol(argv[3]));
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
