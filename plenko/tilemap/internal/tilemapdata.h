#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/tilemap/internal/maplayer.h"
#include "plenko/tilemap/internal/mapproperty.h"
#include "plenko/tilemap/internal/tilesetdata.h"

namespace plenko {

enum class MapOrientation { Orthogonal, Isometric, Staggered, Hexagonal };

// The order tiles are drawn in within a layer: right-down draws the top row
// first, left to right.
enum class MapRenderOrder { RightDown, RightUp, LeftDown, LeftUp };

// A map as its file describes it, checked and ready to draw: what both map
// readers produce. Internal.
struct TileMapData {
    // The file it was read from, as given to the reader.
    std::string file;
    MapOrientation orientation = MapOrientation::Orthogonal;
    MapRenderOrder renderOrder = MapRenderOrder::RightDown;
    int width = 0; // in tiles, at least 1
    int height = 0;
    int tileWidth = 0; // in pixels, at least 1
    int tileHeight = 0;
    // The colour behind every layer, when hasBackgroundColor.
    bool hasBackgroundColor = false;
    Color4B backgroundColor{0, 0, 0, 0};
    PropertyList properties;
    std::vector<TilesetData> tilesets; // by increasing first gid
    std::vector<MapLayer> layers;      // bottom first

    // Where a gid's tile is: the index of its tileset in `tilesets` and the
    // tile's index in it. False for 0 (no tile) and for a gid no tileset
    // holds. Flip bits are ignored.
    bool findTile(std::uint32_t gid, std::size_t& tileset, std::uint32_t& tileId) const;
};

} // namespace plenko
