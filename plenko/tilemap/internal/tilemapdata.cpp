/*
 * Resolves a gid to a tileset and a local tile index by binary search over the first gids, which
 * must be in increasing order.
 */
#include "plenko/tilemap/internal/tilemapdata.h"

#include <algorithm>

#include "plenko/tilemap/internal/tilegid.h"

namespace plenko {

bool TileMapData::findTile(std::uint32_t gid, std::size_t& tileset, std::uint32_t& tileId) const
{
    const std::uint32_t id = splitGid(gid).id;
    // The last tileset whose first gid is not beyond id.
    const auto after =
        std::upper_bound(tilesets.begin(), tilesets.end(), id,
                         [](std::uint32_t value, const TilesetData& set) { return value < set.firstGid; });
    if (id == 0 || after == tilesets.begin())
        return false;
    const TilesetData& set = *(after - 1);
    const std::uint32_t local = id - set.firstGid;
    // Gid 105 with first gids 1 and 101 gives local 4. A tile count of 0 accepts any local index,
    // as the picture's size is unknown.
    const bool held = set.image.empty() ? set.findTile(local) != nullptr : set.tileCount == 0 || local < set.tileCount;
    if (!held)
        return false;
    tileset = static_cast<std::size_t>(after - 1 - tilesets.begin());
    tileId = local;
    return true;
}

} // namespace plenko
