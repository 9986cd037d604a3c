#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/tilemap/internal/mapproperty.h"

namespace plenko {

// One step of a tile's animation: show tile `tileId` (of the same tileset)
// for `durationMs` milliseconds. Internal.
struct TileAnimationFrame {
    std::uint32_t tileId = 0;
    std::uint32_t durationMs = 0;
};

// What a tileset says about one of its tiles; tiles it says nothing about
// have no entry.
struct TileData {
    std::uint32_t id = 0; // the tile's index in its tileset
    PropertyList properties;
    std::vector<TileAnimationFrame> animation; // empty when the tile is still
    // A tileset made of separate pictures names one per tile (resolved like
    // the tileset's image); empty otherwise.
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
};

// A tileset as the map uses it, embedded or read from its own file. Sizes
// are in pixels. Internal.
struct TilesetData {
    std::uint32_t firstGid = 0; // the gid of its tile 0, at least 1
    std::string name;
    // The file it was read from (resolved against the map's folder), empty
    // when the map holds it.
    std::string source;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0; // between neighbouring tiles in the picture
    int margin = 0;  // around the tiles, at the picture's edges
    // Tiles and tiles per row of the picture. When the file leaves them out
    // they are worked out from the picture's size as the editor does; both
    // stay 0 when the picture's size is not given either (the gids of such a
    // tileset are checked once its picture is loaded).
    std::uint32_t tileCount = 0;
    std::uint32_t columns = 0;
    // The picture, resolved against the folder of the file that named it
    // (the map's for an embedded tileset, the tileset's own otherwise);
    // empty for a tileset of separate pictures.
    std::string image;
    int imageWidth = 0; // 0 when not given
    int imageHeight = 0;
    // The colour drawn as transparent (alpha 255), when hasTransparentColor.
    bool hasTransparentColor = false;
    Color4B transparentColor{0, 0, 0, 0};
    // Where tiles are drawn from their cell's bottom-left corner, x right and
    // y down.
    int tileOffsetX = 0;
    int tileOffsetY = 0;
    PropertyList properties;
    std::vector<TileData> tiles; // by increasing id, each id once

    // The entry for tile id, or null.
    const TileData* findTile(std::uint32_t id) const;
};

} // namespace plenko
