/*
 * Keeps the list of live maps and reads again those that a changed file went into. The free
 * functions at the end only forward to the class: one gathers the file names of the live maps, the
 * other hands on the changed path.
 */
#include "plenko/tilemap/internal/mapreloads.h"

#include <algorithm>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/tilemap/internal/tilemapstate.h"
#include "plenko/tilemap/tilemap.h"

namespace plenko {

std::vector<TileMap*>& MapReloads::alive()
{
    // Allocated once and never deleted, so the list is still there for a map that ends during
    // static destruction.
    static auto* maps = new std::vector<TileMap*>;
    return *maps;
}

void MapReloads::add(TileMap* map)
{
    alive().push_back(map);
}

void MapReloads::remove(TileMap* map)
{
    std::vector<TileMap*>& maps = alive();
    maps.erase(std::remove(maps.begin(), maps.end(), map), maps.end());
}

void MapReloads::listFiles(std::vector<std::string>& names)
{
    for (const TileMap* map : alive())
        names.insert(names.end(), map->state->files.begin(), map->state->files.end());
}

bool MapReloads::madeFrom(const TileMap& map, const std::string& path)
{
    // Names are resolved anew at each call and compared in canonical form, so path must be
    // canonical too or nothing matches.
    for (const std::string& name : map.state->files)
        if (canonicalFilePath(ResourcePath::find(name)) == path)
            return true;
    return false;
}

bool MapReloads::reloadFrom(const std::string& path)
{
    bool reloaded = false;
    // A copy: nothing here makes or ends a map, but the list is the maps'.
    const std::vector<TileMap*> maps = alive();
    for (TileMap* map : maps) {
        if (!madeFrom(*map, path))
            continue;
        std::string reason;
        if (!map->reload(reason)) {
            logAt(LogLevel::Warning, "[TileMap]: %s changed but cannot be used (%s): the old map stays",
                  map->state->file.c_str(), reason.c_str());
            // One map's failure neither stops the others nor counts toward the result.
            continue;
        }
        // A tileset the new contents name for the first time is watched too.
        for (const std::string& name : map->state->files)
            noteLoadedFile(name);
        reloaded = true;
    }
    return reloaded;
}

void listLoadedMaps(std::vector<std::string>& names)
{
    MapReloads::listFiles(names);
}

bool reloadMaps(const std::string& path)
{
    return MapReloads::reloadFrom(path);
}

} // namespace plenko
