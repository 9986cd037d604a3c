/*
 * Keeps the size of each GL texture by name beside a running total, so that the count and the
 * bytes are read without walking the map.
 */
#include "plenko/render/internal/texturememory.h"

#include <unordered_map>

namespace plenko {

namespace {

struct Held {
    std::unordered_map<unsigned int, std::int64_t> sizes;
    std::int64_t total = 0;
};

Held& held()
{
    static Held instance;
    return instance;
}

} // namespace

void TextureMemory::uploaded(unsigned int name, int width, int height)
{
    if (name == 0)
        return;
    const std::int64_t bytes = std::int64_t(width) * std::int64_t(height) * 4;
    Held& h = held();
    std::int64_t& entry = h.sizes[name];
    // A new name's entry starts at 0; new storage adds only the difference, so going from 10 x 10
    // to 20 x 20 adds 1600 - 400 = 1200.
    h.total += bytes - entry;
    entry = bytes;
}

void TextureMemory::deleted(unsigned int name)
{
    Held& h = held();
    auto found = h.sizes.find(name);
    if (found == h.sizes.end())
        return;
    h.total -= found->second;
    h.sizes.erase(found);
}

int TextureMemory::count()
{
    return static_cast<int>(held().sizes.size());
}

std::int64_t TextureMemory::bytes()
{
    return held().total;
}

} // namespace plenko
