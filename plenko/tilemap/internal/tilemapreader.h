#pragma once

#include <functional>
#include <string>

#include "plenko/tilemap/internal/tilemapdata.h"

namespace plenko {

// Hands over the bytes of a tileset file a map names, by its path (already
// resolved against the map's folder): true with bytes, or false with error
// saying why. The file reader's reads through readRegularFile within
// kMaxTilesetFileBytes; the fuzz targets give one of their own. Internal.
using TilesetSource = std::function<bool(const std::string& path, std::string& bytes, std::string& error)>;

// Tileset files from the file system, each refused when it is not a regular
// file or is larger than kMaxTilesetFileBytes.
TilesetSource fileTilesetSource();

// Reads the map file at path: XML for ".tmx" (and any name but the JSON
// ones), JSON for ".tmj" and ".json", with the tileset files it names. The
// map file is read within kMaxMapFileBytes. False with one reason when the
// map cannot be used: it starts with the file's name and says where in it
// ("maps/a.tmx: layer \"Ground\": the CSV data holds 3 cells, the layer 4"),
// names from the file quoted; map is then empty. Never throws.
bool readTileMapFile(const std::string& path, TileMapData& map, std::string& reason);

} // namespace plenko
