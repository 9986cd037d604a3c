/*
 * Reads a map file's text within a size limit and hands it to the JSON or XML parser, together
 * with a source that loads the tileset files it names.
 */
#include "plenko/tilemap/internal/tilemapreader.h"

#include "plenko/base/internal/logtext.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/tilemap/internal/externaltileset.h"
#include "plenko/tilemap/internal/maplimits.h"
#include "plenko/tilemap/internal/tmjreader.h"
#include "plenko/tilemap/internal/tmxreader.h"

namespace plenko {

TilesetSource fileTilesetSource()
{
    return [](const std::string& path, std::string& bytes, std::string& error) {
        return readRegularFile(path, kMaxTilesetFileBytes, bytes, &error);
    };
}

bool readTileMapFile(const std::string& path, TileMapData& map, std::string& reason)
{
    // Cleared first, so a file that cannot be read leaves no earlier map behind.
    map = TileMapData();
    std::string text, error;
    if (!readRegularFile(path, kMaxMapFileBytes, text, &error)) {
        reason = quotableText(path, 256) + ": " + error;
        return false;
    }
    const TilesetSource source = fileTilesetSource();
    // The name alone picks the parser; the content is not looked at.
    return isJsonMapName(path) ? parseTmjMap(text, path, source, map, reason)
                               : parseTmxMap(text, path, source, map, reason);
}

} // namespace plenko
