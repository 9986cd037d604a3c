#pragma once

#include <string>

#include "plenko/tilemap/internal/tilemapreader.h"

namespace plenko {

// Reads a map in the editor's JSON form from its text; tile layer data may
// be an array of gids or base64, uncompressed or with zlib or gzip. As
// parseTmxMap otherwise. Internal.
bool parseTmjMap(const std::string& text, const std::string& path, const TilesetSource& source, TileMapData& map,
                 std::string& reason);

// A tileset file in the JSON form (".tsj" or ".json") read from its text,
// its first gid left 0. Throws MapProblem.
TilesetData parseTsjTileset(const std::string& text, const std::string& path);

} // namespace plenko
