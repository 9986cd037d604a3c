#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plenko/tilemap/internal/tilemapdata.h"
#include "plenko/tilemap/internal/tilesettexture.h"
#include "plenko/tilemap/tilemapobject.h"
#include "plenko/tilemap/tilemapproperties.h"

namespace plenko {

// A tile's animation: its frames and their whole length.
struct TileAnimation {
    std::vector<TileAnimationFrame> frames;
    std::uint64_t totalMs = 0;

    // The tile shown `elapsedMs` after the map started.
    std::uint32_t tileAt(std::uint64_t elapsedMs) const;
};

// What drawing and the queries need of one tileset.
struct TilesetDrawing {
    std::unique_ptr<TilesetTexture> texture;
    // Per tile id, the index of its animation in `animations`, or -1; empty
    // when no tile of the tileset moves.
    std::vector<int> animationOf;
    std::vector<TileAnimation> animations;
    // The tiles that have properties, by increasing id.
    std::vector<std::pair<std::uint32_t, TileMapProperties>> tileProperties;

    // The tile shown for tile id `elapsedMs` after the map started.
    std::uint32_t shownTile(std::uint32_t id, std::uint64_t elapsedMs) const;
    const TileMapProperties* propertiesOf(std::uint32_t id) const;
};

// Everything a TileMap holds beyond the node: the checked model, the
// textures and what the game reads, converted once. Internal.
struct TileMapState {
    std::string file;
    bool empty = true;
    TileMapData data;
    std::vector<TilesetDrawing> tilesets; // as data.tilesets
    TileMapProperties properties;
    std::vector<TileMapProperties> layerProperties; // as data.layers
    std::vector<TileMapObject> objects;
    // Every file the map was made from, as the readers were given them: the
    // map's, its tilesets' and their pictures'.
    std::vector<std::string> files;
    // Fixed steps of 1/60 s the map has been drawn for.
    std::uint64_t steps = 0;

    // The map's height in pixels: map pixels count up from its bottom.
    int pixelHeight() const { return data.height * data.tileHeight; }
    std::uint64_t elapsedMs() const { return steps * 1000 / 60; }
};

// Fills state from data: false with error when a tileset cannot be drawn.
bool prepareTileMap(TileMapData data, TileMapState& state, std::string& error);

} // namespace plenko
