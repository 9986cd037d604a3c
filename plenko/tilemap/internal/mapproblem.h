#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plenko {

struct TileMapData;

// Why a map cannot be used: thrown inside the readers, deep in their field
// checks, and turned into their one reason string where they are entered.
// `text` names the place within the file ("layer \"Ground\": ..."); the
// reader puts the file's name in front. Internal.
struct MapProblem {
    std::string text;
};

// A name taken from a file (or a path it names), quoted for a reason
// string, cut after limit bytes.
std::string quotedName(const std::string& name, std::size_t limit = 64);

// Runs read, which fills map from the file at path: true when it returns,
// false with reason ("path: what") when it throws, map then emptied. The one
// way both readers are entered; nothing it throws leaves it.
bool readMapOrExplain(const std::string& path, TileMapData& map, std::string& reason,
                      const std::function<void()>& read);

} // namespace plenko
