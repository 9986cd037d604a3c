/*
 * Finds options by scanning argv from index 1 on each call; nothing is parsed ahead, and the first
 * match wins.
 */
#include "options.h"

#include <cstdlib>

bool Options::has(const std::string& flag) const
{
    for (int i = 1; i < _argc; ++i)
        if (flag == _argv[i])
            return true;
    return false;
}

const char* Options::valueOf(const std::string& name) const
{
    // Stops one short of the end, so a name given last, without a value, counts as absent.
    for (int i = 1; i + 1 < _argc; ++i)
        if (name == _argv[i])
            return _argv[i + 1];
    return nullptr;
}

int Options::integer(const std::string& name, int fallback) const
{
    const char* value = valueOf(name);
    // The fallback covers only an absent option: atoi turns a value that is not a number into 0.
    return value ? std::atoi(value) : fallback;
}

std::string Options::text(const std::string& name, const std::string& fallback) const
{
    const char* value = valueOf(name);
    return value ? value : fallback;
}
