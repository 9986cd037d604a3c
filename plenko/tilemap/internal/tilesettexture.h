#pragma once

#include <cstdint>
#include <string>

#include "plenko/tilemap/internal/paddedtiles.h"

namespace plenko {

struct TilesetData;

// One tileset's picture as the map draws it: the padded copy of its tiles
// (PaddedTiles) in a GL texture of its own, sampled like every picture of
// the engine. Needs the window's GL context. Internal.
class TilesetTexture {
public:
    TilesetTexture() = default;
    ~TilesetTexture();
    TilesetTexture(const TilesetTexture&) = delete;
    TilesetTexture& operator=(const TilesetTexture&) = delete;

    // Loads the tileset's picture and uploads the copy; false with error
    // saying why (the picture does not load, is a BMP, is larger than a
    // texture may be, the tileset is made of separate pictures). A tileset
    // whose file left out its picture's size is completed from the picture
    // (completeTileset).
    bool load(TilesetData& tileset, std::string& error);

    unsigned int name() const { return _name; }
    // The texture coordinates of tile id: left, top, right, bottom.
    void coordsOf(std::uint32_t id, float box[4]) const { _layout.coordsOf(id, _tileWidth, _tileHeight, box); }

private:
    unsigned int _name = 0;
    PaddedTiles _layout;
    int _tileWidth = 0;
    int _tileHeight = 0;
};

} // namespace plenko
