#pragma once

#include <cstdint>
#include <vector>

#include "plenko/base/color4b.h"

namespace plenko {

// A tileset's picture laid out again for drawing without seams: every tile
// in a cell of its own with a border of one pixel around it that repeats
// the tile's edge pixels. Sampled between texels (a camera at a fractional
// position, a zoom), the filter then only ever reaches the tile's own
// colours, never a neighbour's or the spacing between tiles, while at whole
// pixels each texel lands on one pixel exactly as the source has it. The
// colour key becomes transparency on the way. RGBA, rows top first.
// Internal.
struct PaddedTiles {
    int width = 0; // pixels
    int height = 0;
    int columns = 0; // tiles per row
    std::vector<unsigned char> pixels;

    // Builds the copy of `tileCount` tiles of tileWidth x tileHeight laid out
    // `sourceColumns` to a row in source (RGBA, rows top first, sourceWidth x
    // sourceHeight) after `margin` pixels and with `spacing` between them;
    // parts of a tile past the picture's edge stay transparent. `key`, when
    // given, is made transparent.
    static PaddedTiles build(const unsigned char* source, int sourceWidth, int sourceHeight, int tileWidth,
                             int tileHeight, int margin, int spacing, std::uint32_t tileCount,
                             std::uint32_t sourceColumns, const Color4B* key);

    // Where tile `id` is in the copy: its texture coordinates, left, top,
    // right and bottom (t runs down the rows).
    void coordsOf(std::uint32_t id, int tileWidth, int tileHeight, float box[4]) const;
};

} // namespace plenko
