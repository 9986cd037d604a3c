/*
 * Copies the tiles of a picture into a new one where each has a one-pixel border of its own edge
 * pixels, and gives the texture coordinates of a tile in it. build and coordsOf work out a cell's
 * place with the same sums, so a change to the border or the cell layout has to be made in both.
 * coordsOf must get the tile size that build was given, as the struct does not keep it.
 */
#include "plenko/tilemap/internal/paddedtiles.h"

#include <algorithm>

namespace plenko {

namespace {

// The cells are as large as a tile and its border.
constexpr int kBorder = 1;

} // namespace

PaddedTiles PaddedTiles::build(const unsigned char* source, int sourceWidth, int sourceHeight, int tileWidth,
                               int tileHeight, int margin, int spacing, std::uint32_t tileCount,
                               std::uint32_t sourceColumns, const Color4B* key)
{
    PaddedTiles padded;
    // The empty copy has 0 columns, by which coordsOf would divide, so it must not be asked for
    // coordinates.
    if (tileCount == 0 || sourceColumns == 0)
        return padded;
    const int cellWidth = tileWidth + 2 * kBorder;
    const int cellHeight = tileHeight + 2 * kBorder;
    // Never wider than the tiles need: 3 tiles from a sheet of 10 columns make 3 columns.
    padded.columns = static_cast<int>(std::min<std::uint32_t>(sourceColumns, tileCount));
    // Rounds up so that a part-filled last row counts: 10 tiles in 4 columns give 13 / 4 = 3 rows.
    const int rows = static_cast<int>((tileCount + padded.columns - 1) / padded.columns);
    padded.width = padded.columns * cellWidth;
    padded.height = rows * cellHeight;
    // Starts as transparent black, which is what the pixels skipped below keep.
    padded.pixels.assign(static_cast<std::size_t>(padded.width) * padded.height * 4, 0);
    for (std::uint32_t id = 0; id < tileCount; ++id) {
        // The source is walked by its own column count, the copy by padded.columns. With 16-pixel
        // tiles, margin 1, spacing 1 and 4 columns in both, tile 5 is read from (18, 18) and
        // written to (19, 19).
        const int fromX = margin + static_cast<int>(id % sourceColumns) * (tileWidth + spacing);
        const int fromY = margin + static_cast<int>(id / sourceColumns) * (tileHeight + spacing);
        const int toX = static_cast<int>(id % padded.columns) * cellWidth + kBorder;
        const int toY = static_cast<int>(id / padded.columns) * cellHeight + kBorder;
        // Each pixel of the cell, border included, takes the nearest pixel
        // of the tile.
        for (int y = -kBorder; y < tileHeight + kBorder; ++y) {
            // Clamping makes the border: for a 16-pixel tile, y = -1 reads row 0 and y = 16 reads
            // row 15.
            const int sy = fromY + std::clamp(y, 0, tileHeight - 1);
            for (int x = -kBorder; x < tileWidth + kBorder; ++x) {
                const int sx = fromX + std::clamp(x, 0, tileWidth - 1);
                if (sx < 0 || sy < 0 || sx >= sourceWidth || sy >= sourceHeight)
                    continue;
                const unsigned char* from = source + (static_cast<std::size_t>(sy) * sourceWidth + sx) * 4;
                unsigned char* to =
                    padded.pixels.data() + (static_cast<std::size_t>(toY + y) * padded.width + toX + x) * 4;
                // A keyed pixel leaves its cell transparent black, so a
                // filter reaching it darkens rather than tints.
                if (key && from[0] == key->r && from[1] == key->g && from[2] == key->b)
                    continue;
                std::copy(from, from + 4, to);
            }
        }
    }
    return padded;
}

void PaddedTiles::coordsOf(std::uint32_t id, int tileWidth, int tileHeight, float box[4]) const
{
    const int cellWidth = tileWidth + 2 * kBorder;
    const int cellHeight = tileHeight + 2 * kBorder;
    const int left = static_cast<int>(id % static_cast<std::uint32_t>(columns)) * cellWidth + kBorder;
    const int top = static_cast<int>(id / static_cast<std::uint32_t>(columns)) * cellHeight + kBorder;
    // The box leaves the border out. With 16-pixel tiles in 4 columns and 2 rows the copy is 72 x
    // 36, and tile 5 spans 19/72 to 35/72 across and 19/36 to 35/36 down.
    box[0] = static_cast<float>(left) / static_cast<float>(width);
    box[1] = static_cast<float>(top) / static_cast<float>(height);
    box[2] = static_cast<float>(left + tileWidth) / static_cast<float>(width);
    box[3] = static_cast<float>(top + tileHeight) / static_cast<float>(height);
}

} // namespace plenko
