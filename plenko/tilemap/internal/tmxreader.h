#pragma once

#include <string>

#include "plenko/tilemap/internal/tilemapreader.h"

namespace plenko {

// Reads a map in the editor's XML form from its text; path is the map's file
// (for the reason and for the paths it names), source gives the tileset
// files it names. Tile layer data may be XML tile elements, CSV, or base64,
// uncompressed or with zlib or gzip. Infinite maps (data in chunks) are
// refused. As readTileMapFile otherwise. Internal.
bool parseTmxMap(const std::string& text, const std::string& path, const TilesetSource& source, TileMapData& map,
                 std::string& reason);

// A tileset file in the XML form (".tsx") read from its text, its first gid
// left 0. Throws MapProblem.
TilesetData parseTsxTileset(const std::string& text, const std::string& path);

} // namespace plenko
