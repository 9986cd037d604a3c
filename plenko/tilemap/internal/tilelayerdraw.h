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

    // The layer's tiles in `cells`, tileset by tileset, in the map's render
    // order within each: first those wholly inside `shown` (map pixels), in
    // one draw call, then those across its edge, in another (the batcher
    // never lets geometry past the window's edge share a call with geometry
    // inside it); in the render order alone when tiles may overlap. `origin`
    // is where map pixel (0, 0) lies in the node's own pixels.
    static void draw(const TileMapState& state, const MapLayer& layer, const CellRange& cells, const Rect& shown,
                     const ScreenTransform& toWindow, const Vec2& origin, float opacity);

private:
    // Which of a tileset's tiles one pass draws.
    enum class Order { Whole, Inside, AcrossEdge };

    // True when a tile may reach into a neighbouring cell (larger than the
    // grid, or moved by an offset): the order of drawing then shows.
    static bool tilesMayOverlap(const TileMapState& state);
    // The tiles of one tileset: all, those inside `shown` or those across
    // its edge.
    static void drawTileset(const TileMapState& state, const MapLayer& layer, std::size_t tileset,
                            const CellRange& cells, const Rect& shown, Order order, const ScreenTransform& toWindow,
                            const Vec2& origin, float opacity);
    // Where a tile of `tileset` in the cell at column, row is drawn, in map
    // pixels.
    static Rect tileBox(const TileMapState& state, const MapLayer& layer, std::size_t tileset, int column, int row);
    static void drawTile(const TileMapState& state, std::size_t tileset, std::uint32_t gid, const Rect& box,
                         const ScreenTransform& toWindow, const Vec2& origin, float opacity);
};

} // namespace plenko
