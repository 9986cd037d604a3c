#pragma once

#include "plenko/tilemap/internal/tilemapdata.h"

namespace plenko {

// The checks and completions both map readers end with. Each throws
// MapProblem. Internal.

// Works out a tileset's tile count and columns from its picture's size when
// the file leaves them out (old files, a picture replaced by a larger one),
// and checks that its tiles' ids and animation frames lie within it.
void completeTileset(TilesetData& tileset);

// Checks what spans the whole map: tilesets in increasing first gid that do
// not overlap, at most kMaxTilesets of them, and every gid of every tile
// layer and tile object held by a tileset (a tileset whose size is not known
// yet holds every gid up to the next one's first).
void checkTileMap(const TileMapData& map);

// Counts cells and objects against kMaxMapCells and kMaxObjects as layers
// are read, before their data is decoded.
class MapBudget {
public:
    void addLayer();
    void addCells(std::int64_t cells);
    void addObjects(std::size_t objects);

private:
    std::size_t _layers = 0;
    std::int64_t _cells = 0;
    std::size_t _objects = 0;
};

} // namespace plenko
