#pragma once

#include <cstdint>

namespace plenko {

// A cell of a tile layer (and a tile object) holds a global tile id: the
// tileset's first gid plus the tile's index in it, 0 for no tile, with the
// four high bits saying how the tile is turned. Internal.
constexpr std::uint32_t kGidFlipHorizontal = 0x80000000u;
constexpr std::uint32_t kGidFlipVertical = 0x40000000u;
// Swaps x and y (with the two flips above it makes the quarter turns).
constexpr std::uint32_t kGidFlipDiagonal = 0x20000000u;
// On hexagonal maps, a turn by 120 degrees.
constexpr std::uint32_t kGidRotateHexagonal120 = 0x10000000u;
constexpr std::uint32_t kGidFlagMask = 0xf0000000u;

// A gid taken apart.
struct TileGid {
    std::uint32_t id = 0; // the global tile id without its flags; 0 for no tile
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool flipDiagonal = false;
    bool rotateHexagonal120 = false;
};

inline TileGid splitGid(std::uint32_t gid)
{
    TileGid parts;
    parts.id = gid & ~kGidFlagMask;
    parts.flipHorizontal = (gid & kGidFlipHorizontal) != 0;
    parts.flipVertical = (gid & kGidFlipVertical) != 0;
    parts.flipDiagonal = (gid & kGidFlipDiagonal) != 0;
    parts.rotateHexagonal120 = (gid & kGidRotateHexagonal120) != 0;
    return parts;
}

} // namespace plenko
