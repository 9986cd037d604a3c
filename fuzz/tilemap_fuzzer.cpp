// libFuzzer target for tile maps: arbitrary bytes through one of the two map
// readers (PLENKO_FUZZ_FORMAT, "tmx" or "tmj"), from memory. A zero byte
// splits the input: what follows it is the file any tileset the map names
// reads as. The readers are internal to the library, so this target compiles
// their sources. A refusal is one line naming the map and leaves the model
// empty; an accepted map holds everything the model promises.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/tmjreader.h"
#include "plenko/tilemap/internal/tmxreader.h"

using namespace plenko;

namespace {

// Fixed when the target is built, so one binary exercises a single reader. kPath is only a label:
// it must come back as the accepted map's file and as the prefix of a refusal.
const std::string kFormat = PLENKO_FUZZ_FORMAT;
const std::string kPath = "maps/fuzz." + kFormat;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Tile ids must rise strictly, which rules out duplicates (3 then 3 fails), and findTile must
// return the very element stored in tiles, not merely an equal one.
void checkTileset(const TilesetData& set)
{
    check(set.firstGid >= 1 && set.tileWidth >= 1 && set.tileWidth <= kMaxTileSide && set.tileHeight >= 1 &&
          set.tileHeight <= kMaxTileSide);
    check(std::int64_t(set.tileCount) <= kMaxTileCount);
    for (std::size_t i = 0; i < set.tiles.size(); ++i) {
        const TileData& tile = set.tiles[i];
        check(i == 0 || set.tiles[i - 1].id < tile.id);
        check(set.findTile(tile.id) == &tile);
        check(tile.animation.size() <= kMaxAnimationFrames);
        // Ids have an upper bound only when the tileset has an image of its own and a non-zero
        // count: with a tileCount of 4, ids 0 to 3 pass, for tiles and animation frames alike.
        if (!set.image.empty() && set.tileCount > 0) {
            check(tile.id < set.tileCount);
            for (const TileAnimationFrame& frame : tile.animation)
                check(frame.tileId < set.tileCount);
        }
    }
}

void checkMap(const TileMapData& map)
{
    check(map.file == kPath);
    // Widened before multiplying, since 65536 x 65536 is 2^32 and would not fit in 32 bits.
    check(map.width >= 1 && map.height >= 1 && std::int64_t(map.width) * map.height <= kMaxLayerCells);
    check(map.tileWidth >= 1 && map.tileHeight >= 1);
    check(map.tilesets.size() <= kMaxTilesets && map.layers.size() <= kMaxLayers);
    for (std::size_t i = 0; i < map.tilesets.size(); ++i) {
        check(i == 0 || map.tilesets[i - 1].firstGid < map.tilesets[i].firstGid);
        checkTileset(map.tilesets[i]);
    }
    std::size_t objects = 0;
    for (const MapLayer& layer : map.layers) {
        check(layer.opacity >= 0.0f && layer.opacity <= 1.0f);
        check(std::isfinite(layer.offsetX) && std::isfinite(layer.offsetY));
        if (layer.kind == LayerKind::Tiles)
            check(layer.gids.size() == std::size_t(map.width) * std::size_t(map.height));
        else
            check(layer.gids.empty());
        // Both are outputs of findTile, reused by the cell and object lookups below.
        std::size_t tileset = 0;
        std::uint32_t tileId = 0;
        for (std::uint32_t gid : layer.gids) {
            // The top four bits are masked off before the test for an empty cell, so 0x80000000
            // counts as empty, while findTile is given the gid with those bits still in place.
            if ((gid & 0x0fffffffu) != 0) {
                check(map.findTile(gid, tileset, tileId));
                check(tileset < map.tilesets.size());
            }
        }
        // Summed over the layers and checked after the loop, because the limit applies to the
        // whole map.
        objects += layer.objects.size();
        for (const MapObject& object : layer.objects) {
            check(std::isfinite(object.x) && std::isfinite(object.y) && std::isfinite(object.rotation));
            // Holds both ways: a tile object must have a gid, and no other shape may have one.
            check((object.shape == ObjectShape::Tile) == (object.gid != 0));
            const bool outline = object.shape == ObjectShape::Polygon || object.shape == ObjectShape::Polyline;
            check(outline ? !object.points.empty() && object.points.size() <= kMaxObjectPoints : object.points.empty());
            if (object.gid != 0)
                check(map.findTile(object.gid, tileset, tileId));
        }
    }
    check(objects <= kMaxObjects);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Only the first zero byte splits: "ab\0c\0d" gives the map "ab" and the tileset "c\0d".
    // Without one, substr takes the whole input as the map.
    const std::size_t split = input.find('\0');
    const std::string text = input.substr(0, split);
    const std::string tileset = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::size_t reads = 0;
    // Ignores the path asked for, so each tileset gets the same bytes. Failed requests are counted
    // too.
    const TilesetSource source = [&](const std::string&, std::string& bytes, std::string& error) {
        ++reads;
        if (split == std::string::npos) {
            error = "no such file";
            return false;
        }
        bytes = tileset;
        return true;
    };
    TileMapData map;
    std::string reason;
    const bool read = kFormat == "tmx" ? parseTmxMap(text, kPath, source, map, reason)
                                       : parseTmjMap(text, kPath, source, map, reason);
    // Checked before the result is looked at, so the bound covers refused maps as well.
    check(reads <= kMaxTilesets);
    if (!read) {
        // rfind from position 0 is a prefix test; the size check demands some text after the colon
        // and space.
        check(reason.rfind(kPath + ": ", 0) == 0 && reason.size() > kPath.size() + 2);
        check(reason.find('\n') == std::string::npos);
        check(map.layers.empty() && map.tilesets.empty() && map.width == 0 && map.file.empty());
        return 0;
    }
    check(reason.empty());
    checkMap(map);
    return 0;
}
