#pragma once

#include <cstddef>
#include <cstdint>

#include "plenko/base/rect.h"
#include "plenko/base/vec2.h"

namespace plenko {

class ScreenTransform;
struct MapLayer;
struct TileMapState;

// The cells of a layer that can reach what a frame shows, first to last
// inclusive; empty when last < first.
struct CellRange {
    int firstColumn = 0;
    int lastColumn = -1;
    int firstRow = 0;
    int lastRow = -1;

    bool isEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};

// Describes a tile layer's quads to the renderer. Internal.
class TileLayerDraw {
public:
    // The cells of `layer` whose tiles can cover part of `shown` (map
    // pixels): the box of the shown part grown by how far a tile reaches
    // past its cell (larger tiles, offsets).
    static CellRange shownCells(const TileMapState& state, const MapLayer& layer, const Rect& shown);

    // The layer's tiles in `cells`, tileset by tileset (one draw call each),
    // in the map's render order within each; `origin` is where map pixel
    // (0, 0) lies in the node's own pixels.
    static void draw(const TileMapState& state, const MapLayer& layer, const CellRange& cells,
                     const ScreenTransform& toWindow, const Vec2& origin, float opacity);

private:
    static void drawTileset(const TileMapState& state, const MapLayer& layer, std::size_t tileset,
                            const CellRange& cells, const ScreenTransform& toWindow, const Vec2& origin,
                            float opacity);
    static void drawTile(const TileMapState& state, const MapLayer& layer, std::size_t tileset,
                         std::uint32_t gid, int column, int row, const ScreenTransform& toWindow,
                         const Vec2& origin, float opacity);
};

} // namespace plenko
