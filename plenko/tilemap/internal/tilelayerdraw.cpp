/*
 * Finds which cells of a tile layer a frame can show and sends a textured quad to the renderer for
 * each tile in them. shownCells gives the range, clamped to the map; draw goes over it once or
 * twice per tileset, and drawTileset picks the cells whose gid belongs to that tileset. tileBox
 * then places the tile in map pixels, and drawTile adds the origin, applies the flips and converts
 * the corners to window positions. Entry i of state.tilesets must go with entry i of
 * state.data.tilesets, since one index serves both.
 */
#include "plenko/tilemap/internal/tilelayerdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/tilemap/internal/maplayer.h"
#include "plenko/tilemap/internal/tilegid.h"
#include "plenko/tilemap/internal/tilemapstate.h"

namespace plenko {

namespace {

// The texture coordinates of one corner of a tile's picture as the editor
// shows it flipped: (x, y) of the shown corner from its top-left, 0 or 1,
// y down; the diagonal flip swaps x and y first, then the picture is
// mirrored.
void flippedCoord(const TileGid& gid, float x, float y, const float box[4], float* coord)
{
    // Goes from the shown corner back to the picture, so the flips are undone in reverse: mirrors
    // first, the swap last. With horizontal and diagonal set, the shown top-left (0, 0) becomes
    // (1, 0), then (0, 1), the picture's bottom-left: a clockwise quarter turn.
    if (gid.flipVertical)
        y = 1.0f - y;
    if (gid.flipHorizontal)
        x = 1.0f - x;
    if (gid.flipDiagonal)
        std::swap(x, y);
    coord[0] = box[0] + (box[2] - box[0]) * x;
    coord[1] = box[1] + (box[3] - box[1]) * y;
}

} // namespace

CellRange TileLayerDraw::shownCells(const TileMapState& state, const MapLayer& layer, const Rect& shown)
{
    const TileMapData& map = state.data;
    // How far past its cell a tile may reach, either way.
    float reachX = 0.0f;
    // Starting from 0 keeps smaller tiles from shrinking the range. A 64-pixel-high tile on a
    // 32-pixel grid with an offset of 8 gives a reach of 40. The offset's sign is dropped and the
    // reach used on both sides, so the range may hold a few cells too many but misses none.
    float reachY = 0.0f;
    for (const TilesetData& tileset : map.tilesets) {
        reachX =
            std::max(reachX, static_cast<float>(tileset.tileWidth - map.tileWidth + std::abs(tileset.tileOffsetX)));
        reachY =
            std::max(reachY, static_cast<float>(tileset.tileHeight - map.tileHeight + std::abs(tileset.tileOffsetY)));
    }
    // The layer's offset moves its tiles: x right, y down.
    const float left = shown.getMinX() - static_cast<float>(layer.offsetX) - reachX;
    const float right = shown.getMaxX() - static_cast<float>(layer.offsetX) + reachX;
    const float bottom = shown.getMinY() + static_cast<float>(layer.offsetY) - reachY;
    const float top = shown.getMaxY() + static_cast<float>(layer.offsetY) + reachY;
    // Map pixels run up while rows run down, so the top edge gives the first row. With a height of
    // 320, 32-pixel cells and 100 to 200 shown, rows run from 120 / 32 = 3 to 220 / 32 = 6.
    const float height = static_cast<float>(state.pixelHeight());
    CellRange cells;
    cells.firstColumn = std::max(0, static_cast<int>(std::floor(left / map.tileWidth)));
    // floor matters left of the map: right = -5 gives column -1 and an empty range, where a plain
    // cast would give 0 and keep column 0.
    cells.lastColumn = std::min(map.width - 1, static_cast<int>(std::floor(right / map.tileWidth)));
    // Rows count down from the top edge.
    cells.firstRow = std::max(0, static_cast<int>(std::floor((height - top) / map.tileHeight)));
    cells.lastRow = std::min(map.height - 1, static_cast<int>(std::floor((height - bottom) / map.tileHeight)));
    return cells;
}

void TileLayerDraw::draw(const TileMapState& state, const MapLayer& layer, const CellRange& cells, const Rect& shown,
                         const ScreenTransform& toWindow, const Vec2& origin, float opacity)
{
    // Tiles that may overlap keep the render order whole: the ones across
    // the edge then break the batch where they come.
    const bool overlap = tilesMayOverlap(state);
    for (std::size_t tileset = 0; tileset < state.tilesets.size(); ++tileset) {
        if (overlap) {
            // Order::Whole takes tiles whatever the inside test says, so the empty Rect has no
            // effect.
            drawTileset(state, layer, tileset, cells, Rect(), Order::Whole, toWindow, origin, opacity);
            continue;
        }
        // The two passes split the tiles between them: a tile is either inside or not, so none is
        // drawn twice or left out.
        drawTileset(state, layer, tileset, cells, shown, Order::Inside, toWindow, origin, opacity);
        drawTileset(state, layer, tileset, cells, shown, Order::AcrossEdge, toWindow, origin, opacity);
    }
}

bool TileLayerDraw::tilesMayOverlap(const TileMapState& state)
{
    // The layer's own offset does not count here, as it moves all its tiles alike.
    for (const TilesetData& tileset : state.data.tilesets)
        if (tileset.tileWidth > state.data.tileWidth || tileset.tileHeight > state.data.tileHeight ||
            tileset.tileOffsetX != 0 || tileset.tileOffsetY != 0)
            return true;
    return false;
}

void TileLayerDraw::drawTileset(const TileMapState& state, const MapLayer& layer, std::size_t tileset,
                                const CellRange& cells, const Rect& shown, Order order, const ScreenTransform& toWindow,
                                const Vec2& origin, float opacity)
{
    const TileMapData& map = state.data;
    const std::uint32_t first = map.tilesets[tileset].firstGid;
    // A tileset's gids end where the next one's begin, which needs the tilesets in rising order of
    // firstGid. With first gids 1 and 101, id 100 belongs to the first and 101 to the second.
    const std::uint32_t end =
        tileset + 1 < map.tilesets.size() ? map.tilesets[tileset + 1].firstGid : std::uint32_t(0xffffffffu);
    const bool up = map.renderOrder == MapRenderOrder::RightUp || map.renderOrder == MapRenderOrder::LeftUp;
    const bool left = map.renderOrder == MapRenderOrder::LeftDown || map.renderOrder == MapRenderOrder::LeftUp;
    // An empty range gives a count of 0 or less, and the loops do not run.
    const int rowCount = cells.lastRow - cells.firstRow + 1;
    const int columnCount = cells.lastColumn - cells.firstColumn + 1;
    for (int r = 0; r < rowCount; ++r) {
        const int row = up ? cells.lastRow - r : cells.firstRow + r;
        // Gids lie row by row, map.width to a row. The cells are not checked again here, so they
        // must be within the map, as shownCells leaves them.
        const std::uint32_t* line = layer.gids.data() + static_cast<std::size_t>(row) * map.width;
        for (int c = 0; c < columnCount; ++c) {
            const int column = left ? cells.lastColumn - c : cells.firstColumn + c;
            const std::uint32_t gid = line[column];
            const std::uint32_t id = gid & ~kGidFlagMask;
            if (id < first || id >= end)
                continue;
            const Rect box = tileBox(state, layer, tileset, column, row);
            // Edges count as inside, so a tile that just touches the border of `shown` goes in the
            // first pass.
            const bool inside = box.getMinX() >= shown.getMinX() && box.getMaxX() <= shown.getMaxX() &&
                                box.getMinY() >= shown.getMinY() && box.getMaxY() <= shown.getMaxY();
            if (order == Order::Whole || inside == (order == Order::Inside))
                drawTile(state, tileset, gid, box, toWindow, origin, opacity);
        }
    }
}

Rect TileLayerDraw::tileBox(const TileMapState& state, const MapLayer& layer, std::size_t tileset, int column, int row)
{
    const TileMapData& map = state.data;
    const TilesetData& set = map.tilesets[tileset];
    // The tile stands on its cell's bottom-left corner, moved by the
    // tileset's and the layer's offsets (both y down).
    const double x = column * map.tileWidth + set.tileOffsetX + layer.offsetX;
    // y is the tile's bottom edge, hence row + 1: in a map 320 high with 32-pixel cells, row 0
    // starts at 288. A taller tile grows upward from there.
    const double y = state.pixelHeight() - (row + 1) * map.tileHeight - set.tileOffsetY - layer.offsetY;
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(set.tileWidth),
                static_cast<float>(set.tileHeight));
}

void TileLayerDraw::drawTile(const TileMapState& state, std::size_t tileset, std::uint32_t gid, const Rect& box,
                             const ScreenTransform& toWindow, const Vec2& origin, float opacity)
{
    const TilesetData& set = state.data.tilesets[tileset];
    const TilesetDrawing& drawing = state.tilesets[tileset];
    const TileGid parts = splitGid(gid);
    // shownTile takes the index within the tileset, not the gid, and the elapsed time; the id it
    // returns is the one whose picture is used.
    const std::uint32_t shown = drawing.shownTile(parts.id - set.firstGid, state.elapsedMs());
    float texels[4];
    drawing.texture->coordsOf(shown, texels);
    const float x = box.x + origin.x;
    const float y = box.y + origin.y;
    const float w = box.width;
    const float h = box.height;
    PictureQuad quad;
    quad.texture = drawing.texture->name();
    // quad.coords will point at this local array, so the quad can be used only within this call.
    float coords[8];
    // Coordinates follow the order of quad.corners: bottom-left, bottom-right, top-right,
    // top-left. The picture's y runs down and the node's up, so the bottom corners take y = 1.
    flippedCoord(parts, 0.0f, 1.0f, texels, coords);
    flippedCoord(parts, 1.0f, 1.0f, texels, coords + 2);
    flippedCoord(parts, 1.0f, 0.0f, texels, coords + 4);
    flippedCoord(parts, 0.0f, 0.0f, texels, coords + 6);
    quad.coords = coords;
    quad.corners[0] = toWindow.toWindow(Vec2(x, y));
    quad.corners[1] = toWindow.toWindow(Vec2(x + w, y));
    quad.corners[2] = toWindow.toWindow(Vec2(x + w, y + h));
    quad.corners[3] = toWindow.toWindow(Vec2(x, y + h));
    quad.colour = QuadColour{1.0f, 1.0f, 1.0f, opacity};
    quad.skipOffWindow = true;
    Renderer::current()->drawPicture(quad);
}

} // namespace plenko
