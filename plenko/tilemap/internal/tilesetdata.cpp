/*
 * Finds a tile's entry by binary search, so tiles must stay sorted by id; an id without an entry
 * gives null.
 */
#include "plenko/tilemap/internal/tilesetdata.h"

#include <algorithm>

namespace plenko {

const TileData* TilesetData::findTile(std::uint32_t id) const
{
    const auto found = std::lower_bound(tiles.begin(), tiles.end(), id,
                                        [](const TileData& tile, std::uint32_t value) { return tile.id < value; });
    return found != tiles.end() && found->id == id ? &*found : nullptr;
}

} // namespace plenko
