/*
 * Runs a map reader's callback and turns a MapProblem or standard exception from it into one
 * reason string.
 */
#include "plenko/tilemap/internal/mapproblem.h"

#include <exception>

#include "plenko/base/internal/logtext.h"
#include "plenko/tilemap/internal/tilemapdata.h"

namespace plenko {

bool readMapOrExplain(const std::string& path, TileMapData& map, std::string& reason, const std::function<void()>& read)
{
    map = TileMapData();
    try {
        map.file = path;
        read();
        return true;
    } catch (const MapProblem& problem) {
        reason = quotableText(path, 256) + ": " + problem.text;
    } catch (const std::exception& failure) {
        // A failed allocation inside a parser.
        reason = quotableText(path, 256) + ": " + failure.what();
    }
    // Whatever was filled in before the throw is dropped, the file name included.
    map = TileMapData();
    return false;
}

} // namespace plenko
