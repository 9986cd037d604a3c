#pragma once

#include <cstdint>
#include <string>

#include "plenko/tilemap/internal/tilemapreader.h"

namespace plenko {

// The tileset file a map at mapPath names as `named`, read through source
// as XML or JSON by its name's ending, with firstGid and its resolved
// source set. Throws MapProblem naming the tileset file. Internal.
TilesetData loadExternalTileset(const std::string& mapPath, const std::string& named, std::uint32_t firstGid,
                                const TilesetSource& source);

// Whether a file name ends as the JSON forms do (".tmj", ".tsj", ".json").
bool isJsonMapName(const std::string& path);

} // namespace plenko
