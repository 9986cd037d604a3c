#pragma once

#include <cstddef>
#include <cstdint>

namespace plenko {

// The bounds both map readers hold every file to, so that no file, however
// made, can make them allocate without limit or work for long. Each is far
// beyond what a level made in the editor reaches. Internal.

// A map file's bytes (a layer written as XML tile elements takes about 16
// bytes a cell) and a tileset file's.
constexpr std::size_t kMaxMapFileBytes = std::size_t(32) << 20;
constexpr std::size_t kMaxTilesetFileBytes = std::size_t(8) << 20;
// A map's width and height in tiles, each; and their product, the cells of
// one tile layer (16 MiB of gids).
constexpr std::int64_t kMaxMapSide = 1 << 16;
constexpr std::int64_t kMaxLayerCells = std::int64_t(1) << 22;
// The cells of all tile layers together.
constexpr std::int64_t kMaxMapCells = std::int64_t(1) << 24;
// Layers after groups are flattened, and how deep groups nest.
constexpr std::size_t kMaxLayers = 1024;
constexpr int kMaxGroupDepth = 16;
// Tilesets of one map, the tiles of one tileset and a tile's side in pixels.
constexpr std::size_t kMaxTilesets = 256;
constexpr std::int64_t kMaxTileCount = std::int64_t(1) << 20;
constexpr std::int64_t kMaxTileSide = 4096;
// A tileset picture's side in pixels, and a margin or spacing.
constexpr std::int64_t kMaxImageSide = 1 << 16;
// Objects of all object layers together, and the points of one outline.
constexpr std::size_t kMaxObjects = std::size_t(1) << 20;
constexpr std::size_t kMaxObjectPoints = std::size_t(1) << 16;
// Frames of one tile's animation, and one frame's duration (a day).
constexpr std::size_t kMaxAnimationFrames = 4096;
constexpr std::int64_t kMaxFrameDurationMs = 86400000;
// Positions, sizes and offsets in pixels, either way from 0.
constexpr double kMaxCoordinate = 1e9;
// Elements within elements in an XML file (the XML parser recurses).
constexpr int kMaxXmlDepth = 64;

} // namespace plenko
