/*
 * Fills in and verifies map data, throwing MapProblem at the first thing that does not hold.
 * completeTileset looks at one tileset by itself, while checkTileMap compares tilesets with each
 * other and looks up the gids of layers and objects in them. MapBudget keeps running totals across
 * calls, so one object has to serve a whole map.
 */
#include "plenko/tilemap/internal/mapcheck.h"

#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/mapproblem.h"
#include "plenko/tilemap/internal/tilegid.h"

namespace plenko {

namespace {

// How many tiles of `side` pixels, `spacing` apart, fit between margins in
// `extent` pixels, counted as the editor counts them (one margin only, so a
// picture cut short at its far edge keeps its last whole tile).
std::int64_t tilesAcross(std::int64_t extent, std::int64_t side, std::int64_t spacing, std::int64_t margin)
{
    // The last tile has no spacing after it, so one spacing is added to make the division even: 70
    // pixels with side 16, spacing 2 and margin 0 give 72 / 18 = 4 tiles.
    const std::int64_t room = extent - margin + spacing;
    return room > 0 ? room / (side + spacing) : 0;
}

std::string tileLabel(std::uint32_t id)
{
    return "tile " + std::to_string(id);
}

void checkGid(const TileMapData& map, std::uint32_t gid, const std::string& where)
{
    std::size_t tileset = 0;
    std::uint32_t tileId = 0;
    // Only the id part decides whether the cell is empty, so id 0 passes whatever its other bits
    // are.
    if (splitGid(gid).id != 0 && !map.findTile(gid, tileset, tileId))
        throw MapProblem{where + ": gid " + std::to_string(splitGid(gid).id) + " is in no tileset"};
}

} // namespace

void completeTileset(TilesetData& set)
{
    // A column count of 0 is what starts the computation; a set that comes with columns keeps its
    // tile count as read, even 0.
    if (!set.image.empty() && set.columns == 0 && set.imageWidth > 0 && set.imageHeight > 0) {
        const std::int64_t across = tilesAcross(set.imageWidth, set.tileWidth, set.spacing, set.margin);
        const std::int64_t down = tilesAcross(set.imageHeight, set.tileHeight, set.spacing, set.margin);
        // Compared in 64 bits before the casts below, which would cut a larger product down to a
        // wrong but plausible count.
        if (across * down > kMaxTileCount)
            throw MapProblem{"the picture holds more than " + std::to_string(kMaxTileCount) + " tiles"};
        set.columns = static_cast<std::uint32_t>(across);
        // A count the file gives is kept. Otherwise a 64 by 32 picture of 16-pixel tiles without
        // gaps gets 4 columns and 8 tiles.
        if (set.tileCount == 0)
            set.tileCount = static_cast<std::uint32_t>(across * down);
    }
    for (std::size_t i = 0; i < set.tiles.size(); ++i) {
        const TileData& tile = set.tiles[i];
        // Comparing neighbours is enough to prove the ids strictly increasing: 3, 3 and 5, 3 both
        // stop here.
        if (i > 0 && set.tiles[i - 1].id >= tile.id)
            throw MapProblem{tileLabel(tile.id) + ": given twice or out of order"};
        const bool sized = !set.image.empty() && set.tileCount > 0;
        if (sized && tile.id >= set.tileCount)
            throw MapProblem{tileLabel(tile.id) + ": beyond the tileset's " + std::to_string(set.tileCount) + " tiles"};
        for (const TileAnimationFrame& frame : tile.animation) {
            // With a known count the frame's id must be below it; a set without a picture of its
            // own must list the tile; with a picture but no count yet there is nothing to compare
            // with, so the frame passes.
            const bool inside = sized               ? frame.tileId < set.tileCount
                                : set.image.empty() ? set.findTile(frame.tileId) != nullptr
                                                    : true;
            if (!inside)
                throw MapProblem{tileLabel(tile.id) + ": an animation frame shows tile " +
                                 std::to_string(frame.tileId) + ", which the tileset does not hold"};
        }
    }
}

void checkTileMap(const TileMapData& map)
{
    if (map.tilesets.size() > kMaxTilesets)
        throw MapProblem{"more than " + std::to_string(kMaxTilesets) + " tilesets"};
    for (std::size_t i = 1; i < map.tilesets.size(); ++i) {
        const TilesetData& before = map.tilesets[i - 1];
        const TilesetData& set = map.tilesets[i];
        // Widened first, as the sum can pass 32 bits. First gid 1 with 8 tiles ends at 9, so the
        // next set may start at 9 but not at 8. For a set without its own picture only the order
        // of first gids counts.
        const std::uint64_t end = std::uint64_t(before.firstGid) + before.tileCount;
        if (set.firstGid <= before.firstGid || (!before.image.empty() && end > set.firstGid))
            throw MapProblem{"tileset " + quotedName(set.name) + ": first gid " + std::to_string(set.firstGid) +
                             " overlaps the tileset before it"};
    }
    for (const MapLayer& layer : map.layers) {
        const std::string where = "layer " + quotedName(layer.name);
        for (std::size_t cell = 0; cell < layer.gids.size(); ++cell) {
            if (layer.gids[cell] == 0)
                continue;
            // Cells run row by row: at width 10, cell 23 is column 3 of row 2, both counted from
            // 0.
            const std::size_t x = cell % static_cast<std::size_t>(map.width);
            const std::size_t y = cell / static_cast<std::size_t>(map.width);
            checkGid(map, layer.gids[cell], where + ": cell " + std::to_string(x) + "," + std::to_string(y));
        }
        for (const MapObject& object : layer.objects)
            if (object.shape == ObjectShape::Tile)
                checkGid(map, object.gid, where + ": object " + std::to_string(object.id));
    }
}

void MapBudget::addLayer()
{
    if (++_layers > kMaxLayers)
        throw MapProblem{"more than " + std::to_string(kMaxLayers) + " layers"};
}

void MapBudget::addCells(std::int64_t cells)
{
    // A negative count would take away from what earlier layers added, so cells must be 0 or more.
    _cells += cells;
    if (_cells > kMaxMapCells)
        throw MapProblem{"its tile layers hold more than " + std::to_string(kMaxMapCells) + " cells together"};
}

void MapBudget::addObjects(std::size_t objects)
{
    _objects += objects;
    if (_objects > kMaxObjects)
        throw MapProblem{"more than " + std::to_string(kMaxObjects) + " objects"};
}

} // namespace plenko
