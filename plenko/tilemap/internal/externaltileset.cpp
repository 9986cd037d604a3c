/*
 * Turns a tileset reference in a map into a complete TilesetData: the name is resolved against the
 * map's path, the caller's source supplies the bytes, the name's ending picks the JSON or XML
 * parser, and completeTileset has the last word.
 */
#include "plenko/tilemap/internal/externaltileset.h"

#include <algorithm>

#include "plenko/base/internal/logtext.h"
#include "plenko/tilemap/internal/mapcheck.h"
#include "plenko/tilemap/internal/mapproblem.h"
#include "plenko/tilemap/internal/mapvalues.h"
#include "plenko/tilemap/internal/tmjreader.h"
#include "plenko/tilemap/internal/tmxreader.h"

namespace plenko {

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    // A text shorter than the ending would let std::equal run past its front.
    if (text.size() < end.size())
        return false;
    // Only the text's letters are folded, so "Town.TSJ" matches ".tsj" while end itself must be
    // given in lower case.
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
}

} // namespace

bool isJsonMapName(const std::string& path)
{
    return endsWith(path, ".tmj") || endsWith(path, ".tsj") || endsWith(path, ".json");
}

TilesetData loadExternalTileset(const std::string& mapPath, const std::string& named, std::uint32_t firstGid,
                                const TilesetSource& source)
{
    if (named.empty())
        throw MapProblem{"a tileset names no file"};
    const std::string path = resolveMapPath(mapPath, named);
    const std::string label = "tileset file " + quotedName(path, 256);
    std::string bytes, error;
    if (!source(path, bytes, error))
        throw MapProblem{label + ": " + error};
    // A problem from parsing or completing is thrown again behind the label, so the message says
    // which file it is in.
    try {
        TilesetData set = isJsonMapName(path) ? parseTsjTileset(bytes, path) : parseTsxTileset(bytes, path);
        set.firstGid = firstGid;
        set.source = path;
        completeTileset(set);
        return set;
    } catch (const MapProblem& problem) {
        throw MapProblem{label + ": " + problem.text};
    }
}

} // namespace plenko
