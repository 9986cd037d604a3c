#pragma once

#include <cstdint>

namespace plenko {

class TileMapProperties;

/// What a cell of a tile layer holds (TileMap::getTileAt).
struct TileMapTile {
    /// The global tile id without its flip bits; 0 for an empty cell (or
    /// one outside the map).
    std::uint32_t gid = 0;
    ///@{
    /// The tile's tileset, by its index in the map's tilesets (by
    /// increasing first gid), and the tile's index in it; -1 and 0 when
    /// empty.
    int tileset = -1;
    std::uint32_t tileId = 0;
    ///@}
    ///@{
    /// The editor's flips: mirrored left to right, top to bottom, and
    /// across the diagonal (x and y swapped, done first).
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool flipDiagonal = false;
    ///@}
    /// The tile's own properties from its tileset; null when it has none.
    /// Valid while the map lives and is not reloaded.
    const TileMapProperties* properties = nullptr;

    /// True for an empty cell.
    bool isEmpty() const { return gid == 0; }
};

} // namespace plenko
