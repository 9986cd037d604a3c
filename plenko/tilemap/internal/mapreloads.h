#pragma once

#include <string>
#include <vector>

namespace plenko {

class TileMap;

// The maps alive, for live reload's family of tile maps (reloadfamilies.h:
// listLoadedMaps, reloadMaps). Internal. Frame-loop thread only.
class MapReloads {
public:
    static void add(TileMap* map);
    static void remove(TileMap* map);
    // Every file the live maps were made from.
    static void listFiles(std::vector<std::string>& names);
    // Reads again each live map made from path (as canonicalFilePath gives
    // it); true when one took the new contents.
    static bool reloadFrom(const std::string& path);

private:
    static std::vector<TileMap*>& alive();
    static bool madeFrom(const TileMap& map, const std::string& path);
};

} // namespace plenko
